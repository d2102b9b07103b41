// A bulk send killed with SIGKILL again and again at moments spread over its run, each time
// resumed by vantiro outbox resume: the gateway's own record of the requests it took shows
// that no recipient ever got the message twice, and the outbox accounts for every one of
// them: accepted exactly when the gateway took it, unknown when it may have, queued when it
// did not. A last resume finishes the rest.

#include "outbox/Outbox.h"
#include "tests/cli/CliFixtures.h"
#include "tests/cli/VantiroProgram.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include <signal.h>

namespace {

constexpr int kRecipients = 200;
constexpr int kKillsPerRun = 10;
constexpr int kGiveUpMs = 30000;
const QString kUser = QStringLiteral("bulk");
const QString kPassword = QStringLiteral("bulk-pw");
const QString kApiId = QStringLiteral("2718281");

QString number(int i)
{
    return QStringLiteral("4477009%1").arg(i, 5, 10, QLatin1Char('0'));
}

class OutboxKillTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        m_gateway.addAccount({kUser, kPassword, kApiId, 100000});
        m_install.linkPlugin();
        const VantiroRun stored = VantiroProgram::run(
            {QStringLiteral("account"), QStringLiteral("--user"), kUser, QStringLiteral("--api-id"), kApiId},
            kPassword.toUtf8() + '\n');
        ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    }

    // How many times the gateway took the message for each number.
    QHash<QString, int> takenByGateway() const
    {
        QHash<QString, int> taken;
        for (const GatewayRequest &request : m_gateway.requests(QStringLiteral("sendmsg")))
            if (request.reply.startsWith("ID:"))
                ++taken[request.field(QStringLiteral("to"))];
        return taken;
    }

    // Every recipient of the outbox against the gateway's record. `finished`: no sender
    // runs any more and the last resume has ended, so nothing may still be queued.
    void checkAccounts(bool finished)
    {
        Outbox outbox;
        QString error;
        ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
        const QList<OutboxEntry> entries = outbox.entries();
        if (entries.isEmpty())
            return; // killed before the message was stored: nothing went either
        ASSERT_EQ(entries.size(), 1);
        const QHash<QString, int> taken = takenByGateway();
        ASSERT_EQ(entries.first().recipients.size(), kRecipients);
        for (const OutboxEntry::Recipient &recipient : entries.first().recipients) {
            SCOPED_TRACE(recipient.number.toStdString());
            const int times = taken.value(recipient.number);
            EXPECT_LE(times, 1) << "sent twice";
            switch (Outbox::rollUp(recipient.parts)) {
            case PartState::Accepted:
                EXPECT_EQ(times, 1);
                break;
            case PartState::Queued:
                EXPECT_FALSE(finished) << "left queued";
                EXPECT_EQ(times, 0);
                break;
            case PartState::Submitting: // its sender was killed; resume makes it unknown
                EXPECT_FALSE(finished);
                break;
            case PartState::Unknown:
                break;
            default:
                ADD_FAILURE() << "state " << PartStates::name(Outbox::rollUp(recipient.parts)).toStdString();
            }
        }
        for (auto it = taken.begin(); it != taken.end(); ++it)
            EXPECT_EQ(it.key().size(), 12) << "the gateway took a number that was not in the list";
    }

    FakeGateway m_gateway;
    PluginInstallation m_install;
};

} // namespace

TEST_P(OutboxKillTest, KilledBulkSendNeverSendsTwiceNorLosesARecipient)
{
    QByteArray list;
    for (int i = 0; i < kRecipients; ++i)
        list += number(i).toLatin1() + '\n';
    const QString file =
        CliFixtures::writeBytes(TestEnvironment::makeTempDir(QStringLiteral("list")), QStringLiteral("to.txt"), list);
    const QStringList send = {QStringLiteral("send"), QStringLiteral("--to-file"), file, QStringLiteral("--text"),
                              QStringLiteral("Sale"), QStringLiteral("--rate"), QStringLiteral("100")};
    const QStringList resume = {QStringLiteral("outbox"), QStringLiteral("resume"), QStringLiteral("--rate"),
                                QStringLiteral("100")};
    bool stored = false;
    for (int kill = 0; kill < kKillsPerRun; ++kill) {
        // Moments from before the outbox is open to well into the sending, in another
        // order for each run: after the gateway has seen some more messages, then either
        // at once, while the gateway holds the last one and has not answered (the sender
        // cannot know whether it went), or a few milliseconds later. Counted in messages
        // rather than time, they hold on a slow machine too.
        const int step = (kill * 7 + GetParam() * 3) % kKillsPerRun;
        const qsizetype messages = m_gateway.requests(QStringLiteral("sendmsg")).size() + step * 3;
        const bool whileHeld = step % 2 == 1;
        const int delayMs = (kill * 3 + GetParam()) % 5 * 4;
        SCOPED_TRACE(QStringLiteral("kill %1: after %2 messages, %3")
                         .arg(kill)
                         .arg(messages)
                         .arg(whileHeld ? QStringLiteral("while the gateway holds it") : QStringLiteral("%1 ms later").arg(delayMs))
                         .toStdString());
        std::atomic<pid_t> pid{0};
        std::atomic<qsizetype> seen{m_gateway.requests(QStringLiteral("sendmsg")).size()};
        m_gateway.setRequestObserver([&](const GatewayRequest &request) {
            if (request.command == QLatin1String("sendmsg") && ++seen == messages && whileHeld && pid != 0)
                ::kill(pid, SIGKILL);
        });
        const std::unique_ptr<QProcess> sender = VantiroProgram::start(stored ? resume : send);
        ASSERT_TRUE(sender->waitForStarted());
        pid = pid_t(sender->processId());
        ASSERT_GT(pid, 0);
        QDeadlineTimer giveUp(kGiveUpMs);
        while (seen < messages && sender->state() == QProcess::Running && !giveUp.hasExpired())
            QThread::msleep(1);
        QThread::msleep(delayMs);
        if (sender->state() == QProcess::Running)
            ::kill(pid, SIGKILL);
        sender->waitForFinished();
        m_gateway.setRequestObserver({});
        checkAccounts(false);
        Outbox outbox;
        QString error;
        ASSERT_TRUE(outbox.open(&error));
        stored = !outbox.entries().isEmpty();
    }
    ASSERT_TRUE(stored) << "no run lived long enough to store the message";
    const VantiroRun last = VantiroProgram::run(resume);
    EXPECT_EQ(last.exitCode, 0) << last.err.toStdString();
    checkAccounts(true);
}

INSTANTIATE_TEST_SUITE_P(FiveRuns, OutboxKillTest, ::testing::Range(0, 5));
