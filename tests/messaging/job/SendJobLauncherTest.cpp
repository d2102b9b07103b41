// The starter the main window uses: jobs that run at the same time, their reports one after
// the other, and the bounded wait at exit.

#include "messaging/job/SendJobLauncher.h"
#include "shared/msgbox/MsgBoxDlg.h"
#include "tests/messaging/job/JobInstallation.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 30000;

class SendJobLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        m_install.linkPlugin();
    }

    FakeGateway m_gateway;
    JobInstallation m_install;
};

} // namespace

// Two dialogs' jobs at once: both messages go, and each report waits for the other's box.
TEST_F(SendJobLauncherTest, TwoJobsAtOnceBothFinishAndReportOneAfterTheOther)
{
    RecordingResponder responder;
    responder.setHoldMs(100);
    CMsgBoxDlg logoBox;
    CMsgBoxDlg textBox;
    SendJobLauncher launcher;
    launcher.start(JobRecords::logo(QStringLiteral("GB"), QStringLiteral("234 15")), logoBox);
    launcher.start(JobRecords::text(QStringLiteral("Hello")), textBox);
    EXPECT_EQ(launcher.runningCount() + int(responder.calls().size()), 2);
    ASSERT_TRUE(launcher.waitForAll(kWaitMs));

    EXPECT_EQ(launcher.runningCount(), 0);
    EXPECT_EQ(m_gateway.deliveries().size(), 2);
    const QList<RecordingResponder::Call> calls = responder.calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(responder.maxConcurrent(), 1);
    for (const RecordingResponder::Call &call : calls)
        EXPECT_EQ(call.request.heading, QStringLiteral("Message Delivery Confirmation"));
}

// A later change to the dialog's record cannot reach a job that has started.
TEST_F(SendJobLauncherTest, JobWorksOnItsOwnCopyOfTheRecord)
{
    RecordingResponder responder;
    CMsgBoxDlg box;
    SendJobLauncher launcher;
    CSendMsgData data = JobRecords::text(QStringLiteral("First"));
    launcher.start(data, box);
    data.payload = QStringLiteral("Changed");
    data.recipients = QStringLiteral("447700900999");
    ASSERT_TRUE(launcher.waitForAll(kWaitMs));
    ASSERT_EQ(m_gateway.deliveries().size(), 1);
    EXPECT_EQ(m_gateway.deliveries()[0].text, QStringLiteral("First"));
}

// The gateway never answers: the exit wait ends at its bound, the job's report is not shown
// once the wait is over, and the job still ends by the component's time limit without
// waiting for a box.
TEST_F(SendJobLauncherTest, ExitWaitIsBoundedAndALateReportDoesNotBlock)
{
    qputenv("SMS_COMAPI_TIMEOUT_MS", "1500");
    m_gateway.scriptFault(QStringLiteral("sendmsg"), GatewayFault::noAnswer());
    RecordingResponder responder;
    CMsgBoxDlg box;
    SendJobLauncher launcher;
    launcher.start(JobRecords::text(QStringLiteral("Hello")), box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_gateway.requests(QStringLiteral("sendmsg")).isEmpty(); }, kWaitMs));
    EXPECT_FALSE(launcher.waitForAll(100));
    EXPECT_EQ(launcher.runningCount(), 0);

    // Nothing handles the window thread's events from here on.
    const auto jobEnded = [&] { return !m_install.jobLines().isEmpty(); };
    QDeadlineTimer deadline(kWaitMs);
    while (!jobEnded() && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(jobEnded());
    EXPECT_TRUE(m_install.jobLines().first().startsWith(QStringLiteral("SendSMSMessage Error: ")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(responder.calls().isEmpty());
}
