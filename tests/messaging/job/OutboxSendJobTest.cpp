// Sends the outbox carries out for the editor (a real SQLite file in the sandbox's data
// folder, the staged plug-in and the fake gateway on loopback): to the recipients of a file,
// one call each, with the progress window following and listing who the gateway did not
// take; stopped halfway, with the rest left queued; and refused whole when the gateway's rate
// is not one.

#include "messaging/OutboxDelivery.h"
#include "messaging/job/BulkSendWindow.h"
#include "messaging/job/SendJobLauncher.h"
#include "outbox/Outbox.h"
#include "shared/msgbox/MsgBoxDlg.h"
#include "tests/messaging/job/JobInstallation.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Upper limit for one wait, in milliseconds. The waits end as soon as their condition holds, so a
// passing test does not spend this long.
constexpr int kWaitMs = 30000;

QString number(int i)
{
    // Pads to four digits, so number(2) is 447700900002.
    return QStringLiteral("44770090%1").arg(i, 4, 10, QLatin1Char('0'));
}

OutboxDelivery toNumbers(int count)
{
    OutboxDelivery delivery;
    for (int i = 1; i <= count; ++i)
        delivery.recipients.append({number(i), QStringLiteral("Name %1").arg(i)});
    return delivery;
}

// Finds the window among the application's top-level widgets, since the launcher is not asked for
// it. Null means that none exists, which the test of a message for later expects.
BulkSendWindow *bulkWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<BulkSendWindow *>(widget))
            return window;
    return nullptr;
}

QString statusOf(const BulkSendWindow &window)
{
    return qobject_cast<QLabel *>(window.control(BulkSendWindow::StatusLine))->text();
}

QStringList failuresOf(const BulkSendWindow &window)
{
    QStringList lines;
    auto *list = qobject_cast<QListWidget *>(window.control(BulkSendWindow::Failures));
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

// Each recipient's number and rolled-up state in the newest message.
QMap<QString, PartState> newestStates()
{
    // Opens the outbox afresh, so the states come from what was stored and not from the progress
    // window. The result is empty if no message was kept.
    Outbox outbox;
    QString error;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(outbox.open(&error)) << error.toStdString();
    QMap<QString, PartState> states;
    for (const OutboxEntry &entry : outbox.entries({}, 1))
        for (const OutboxEntry::Recipient &recipient : entry.recipients)
            states.insert(recipient.number, Outbox::rollUp(recipient.parts));
    return states;
}

class OutboxSendJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If this fails, the test body is not run, so no job is started without a gateway to
        // answer it.
        ASSERT_TRUE(m_gateway.isListening());
        m_install.linkPlugin();
    }

    QStringList sentTo() const { return m_gateway.sentTo(); }

    // The Rate below CKL in the installation's Config.xml.
    void setRate(const QByteArray &rate) const
    {
        QFile file(m_install.configPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Without the closing tag the replacement would change nothing, and the test would run at
        // the wrong rate unnoticed.
        ASSERT_TRUE(bytes.contains("</CKL>"));
        // With "0.2" the section then ends in <Rate>0.2</Rate></CKL>. The tests call this before
        // they start the launcher, so that the job finds the rate in place.
        m_install.writeConfig(QByteArray(bytes).replace("</CKL>", "<Rate>" + rate + "</Rate></CKL>"));
    }

    // Members are destroyed in reverse order, so the gateway is the last of these four to go.
    FakeGateway m_gateway;
    JobInstallation m_install;
    RecordingResponder m_responder;
    CMsgBoxDlg m_box;
};

} // namespace

TEST_F(OutboxSendJobTest, EachRecipientOfTheFileGetsItsOwnCallAndTheFailuresAreListedAtTheEnd)
{
    // The failure list is expected to show this reply as the number, then "114 - Cannot route
    // message", without the "ERR:" part.
    m_gateway.refuseRecipient(number(2), QStringLiteral("ERR: 114, Cannot route message"));
    SendJobLauncher launcher;
    launcher.startThroughOutbox(JobRecords::text(QStringLiteral("Sale")), toNumbers(3), m_box);
    // No events are processed between the start and this lookup, so the window must already exist
    // when startThroughOutbox returns.
    BulkSendWindow *window = bulkWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->control(BulkSendWindow::CloseButton)->isEnabled()) << "no closing while it runs";

    // qWaitFor keeps the event loop running, which lets the window take in the job's progress
    // while the test waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isOver(); }, kWaitMs));
    // The record from JobRecords::text names a recipient of its own, but the calls follow the
    // delivery's list, in its order.
    EXPECT_EQ(sentTo(), (QStringList{number(1), number(2), number(3)}));
    EXPECT_EQ(window->progressBar()->maximum(), 3);
    // The refused recipient counts as dealt with, so the bar reaches 3 although only 2 were
    // accepted.
    EXPECT_EQ(window->progressBar()->value(), 3);
    EXPECT_TRUE(statusOf(*window).endsWith(QStringLiteral("went to 2 of 3 recipients."))) << statusOf(*window).toStdString();
    EXPECT_EQ(failuresOf(*window), QStringList{number(2) + QStringLiteral(": 114 - Cannot route message")});
    EXPECT_TRUE(window->control(BulkSendWindow::CloseButton)->isEnabled());
    EXPECT_FALSE(window->control(BulkSendWindow::StopButton)->isEnabled());
    EXPECT_EQ(newestStates(), (QMap<QString, PartState>{{number(1), PartState::Accepted},
                                                        {number(2), PartState::Failed},
                                                        {number(3), PartState::Accepted}}));
    EXPECT_TRUE(m_responder.calls().isEmpty()) << "the window tells it all";
    // Saving the picture does not create the folder, so it is made beforehand.
    QDir().mkpath(QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(window->grab().save(QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots/bulk_send_window.png")));

    // Closed, it goes for good.
    QPointer<BulkSendWindow> closing(window);
    // The plain pointer may dangle from this click on. The wait below therefore looks at the
    // QPointer, which turns null when the window is destroyed.
    qobject_cast<QPushButton *>(window->control(BulkSendWindow::CloseButton))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, kWaitMs));
}

TEST_F(OutboxSendJobTest, StopLeavesTheRecipientsNotYetCalledQueued)
{
    SendJobLauncher launcher;
    // Stop is pressed while the gateway holds the first call.
    std::atomic<int> calls = 0;
    // Set before the launch so that the first call cannot slip past it.
    m_gateway.setRequestObserver([&](const GatewayRequest &request) {
        // The counter rises for sendmsg requests alone, because the || stops at any other command.
        // The first one makes it 1 and goes on to press Stop; later ones return here.
        if (request.command != QLatin1String("sendmsg") || ++calls > 1)
            return;
        // The click runs in the application's thread, and the blocking connection holds the
        // gateway's answer until it has been handled. This needs the observer to run in another
        // thread, as the same thread would deadlock, and the main event loop to be turning, which
        // the wait below provides.
        QMetaObject::invokeMethod(
            qApp, [] { qobject_cast<QPushButton *>(bulkWindow()->control(BulkSendWindow::StopButton))->click(); },
            Qt::BlockingQueuedConnection);
    });
    launcher.startThroughOutbox(JobRecords::text(QStringLiteral("Sale")), toNumbers(3), m_box);
    BulkSendWindow *window = bulkWindow();
    ASSERT_NE(window, nullptr);

    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isOver(); }, kWaitMs));
    // The observer refers to the local counter, while the gateway belongs to the fixture and
    // outlives this test body, so it is removed before the counter goes.
    m_gateway.setRequestObserver({});
    // The call in progress when Stop was pressed is still completed and counted, which leaves 2 of
    // the 3 queued.
    EXPECT_EQ(sentTo(), QStringList{number(1)});
    EXPECT_TRUE(statusOf(*window).endsWith(QStringLiteral("went to 1 of 3 recipients. Stopped: the other 2 wait in the outbox.")))
        << statusOf(*window).toStdString();
    EXPECT_EQ(newestStates(), (QMap<QString, PartState>{{number(1), PartState::Accepted},
                                                        {number(2), PartState::Queued},
                                                        {number(3), PartState::Queued}}));
}

// At a slow rate Stop is pressed while the job waits for the next recipient's turn: that
// recipient is not called when the turn comes.
TEST_F(OutboxSendJobTest, StopWhileWaitingForTheNextTurnCallsNoOneMore)
{
    setRate("0.2");
    SendJobLauncher launcher;
    launcher.startThroughOutbox(JobRecords::text(QStringLiteral("Sale")), toNumbers(3), m_box);
    BulkSendWindow *window = bulkWindow();
    ASSERT_NE(window, nullptr);
    // A value of 1 means that the first recipient is done, so the click falls in the pause before
    // the second. With the window as context, the connection ends when the window is destroyed.
    QObject::connect(window->progressBar(), &QProgressBar::valueChanged, window, [window](int done) {
        if (done == 1)
            qobject_cast<QPushButton *>(window->control(BulkSendWindow::StopButton))->click();
    });

    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isOver(); }, kWaitMs));
    EXPECT_EQ(sentTo(), QStringList{number(1)});
    EXPECT_TRUE(statusOf(*window).endsWith(QStringLiteral("Stopped: the other 2 wait in the outbox."))) << statusOf(*window).toStdString();
}

TEST_F(OutboxSendJobTest, AGatewayRateThatIsNoRateKeepsAndSendsNothing)
{
    // A word that cannot be read as a number, in a configuration that is otherwise unchanged.
    setRate("soon");
    SendJobLauncher launcher;
    launcher.startThroughOutbox(JobRecords::text(QStringLiteral("Sale")), toNumbers(2), m_box);
    BulkSendWindow *window = bulkWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isOver(); }, kWaitMs));
    // The status must also name the setting at fault, so that the user can find it in the
    // configuration.
    EXPECT_TRUE(statusOf(*window).startsWith(QStringLiteral("Nothing was sent: ")) && statusOf(*window).contains(QStringLiteral("<CKL><Rate>")))
        << statusOf(*window).toStdString();
    EXPECT_TRUE(sentTo().isEmpty());
    // No entry exists at all: the message is refused before it is stored, not stored and then
    // marked as failed.
    EXPECT_TRUE(newestStates().isEmpty());
}

// A message for later is kept with its time and confirmed through the message box; no
// window, and nothing goes now.
TEST_F(OutboxSendJobTest, AMessageForLaterIsKeptWithItsTimeAndNothingGoes)
{
    OutboxDelivery delivery = toNumbers(2);
    // A whole day ahead, so the message cannot fall due while the test runs.
    delivery.at = QDateTime::currentDateTimeUtc().addDays(1);
    {
        // The inner scope destroys the launcher before the outbox is examined, so its work is
        // finished by then.
        SendJobLauncher launcher;
        launcher.startThroughOutbox(JobRecords::text(QStringLiteral("Tomorrow")), delivery, m_box);
        EXPECT_EQ(bulkWindow(), nullptr);
        EXPECT_TRUE(launcher.waitForAll(kWaitMs));
    }
    ASSERT_EQ(m_responder.calls().size(), 1);
    const MsgBoxRequest request = m_responder.calls().first().request;
    EXPECT_EQ(request.heading, QStringLiteral("Message Kept For Later"));
    // Only the beginning is compared, as the time that follows differs with each run.
    EXPECT_TRUE(request.message.startsWith(QStringLiteral("The message waits in the outbox until "))) << request.message.toStdString();
    EXPECT_TRUE(sentTo().isEmpty());
    Outbox outbox;
    QString error;
    ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
    const QList<OutboxEntry> kept = outbox.entries({}, 1);
    ASSERT_EQ(kept.size(), 1);
    // Compared in whole seconds, so a difference in milliseconds between the time set and the time
    // read back does not matter.
    EXPECT_EQ(kept.first().scheduled.toSecsSinceEpoch(), delivery.at.toSecsSinceEpoch());
    EXPECT_EQ(kept.first().payload, QStringLiteral("Tomorrow"));
    EXPECT_EQ(newestStates(), (QMap<QString, PartState>{{number(1), PartState::Queued}, {number(2), PartState::Queued}}));
    // One second past the set time the message is listed as due, while at the present moment, a
    // day early, nothing is.
    EXPECT_EQ(outbox.scheduledDue(delivery.at.addSecs(1)), QList<qint64>{kept.first().id});
    EXPECT_TRUE(outbox.scheduledDue(QDateTime::currentDateTimeUtc()).isEmpty());
}
