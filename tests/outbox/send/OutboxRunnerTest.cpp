// The outbox runner on its thread, against the sandbox gateway through the staged plug-in and
// a real outbox file: a message kept for a time goes once that time has come and not before,
// messages kept for no time are left to their sender, what went is then asked about, a stop
// ends the round after the call under way, an outbox that cannot be opened is tried again,
// and Kannel's delivery reports are received.

#include "outbox/send/OutboxRunner.h"

#include "gateway/PluginMessage.h"
#include "outbox/Outbox.h"
#include "outbox/send/QueuedSend.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr int kWaitMs = 30000;

QString number(int i)
{
    return QStringLiteral("44770090%1").arg(i, 4, 10, QLatin1Char('0'));
}

class OutboxRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        m_install.writeAccount(QString::fromLatin1(FakeGateway::kUser), QString::fromLatin1(FakeGateway::kPassword),
                               QString::fromLatin1(FakeGateway::kApiId));
        m_install.linkPlugin();
        QString error;
        ASSERT_TRUE(m_outbox.open(&error)) << error.toStdString();
    }

    // A text kept in the outbox for `numbers`, to go at `at` (invalid: no time).
    qint64 keep(const QList<int> &numbers, const QDateTime &at)
    {
        PluginMessage message;
        message.msgType = PluginMessage::kText;
        message.data = QStringLiteral("Later");
        QList<RecipientFile::Recipient> recipients;
        for (int i : numbers)
            recipients.append({number(i), QString()});
        QString error;
        const std::optional<qint64> id = QueuedSend::keep(m_outbox, message, recipients, QStringLiteral("CKL"), at, &error);
        EXPECT_TRUE(id) << error.toStdString();
        return id.value_or(0);
    }

    QList<PartState> states(qint64 message)
    {
        QList<PartState> result;
        const OutboxEntry entry = m_outbox.entry(message).value();
        for (const OutboxEntry::Recipient &recipient : entry.recipients)
            result.append(Outbox::rollUp(recipient.parts));
        return result;
    }

    QStringList sentTo() const { return m_gateway.sentTo(); }

    // Counts the runner's rounds on this thread and keeps the last problem.
    void follow(OutboxRunner &runner)
    {
        QObject::connect(&runner, &OutboxRunner::roundDone, &m_context, [this](int, const QString &problem) {
            ++m_rounds;
            m_problem = problem;
        }, Qt::QueuedConnection);
    }
    bool waitForRounds(int rounds)
    {
        return QTest::qWaitFor([&] { return m_rounds >= rounds; }, kWaitMs);
    }

    FakeGateway m_gateway;
    PluginInstallation m_install;
    const QString m_path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    Outbox m_outbox{m_path};
    QObject m_context;
    int m_rounds = 0;
    QString m_problem;
};

} // namespace

TEST_F(OutboxRunnerTest, AMessageKeptForATimeGoesOnceItHasComeAndIsThenAskedAbout)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 due = keep({1, 2}, now.addSecs(-30));
    const qint64 later = keep({3}, now.addSecs(3600));
    const qint64 noTime = keep({4}, QDateTime());
    OutboxRunner runner(m_path, m_install.dir());
    runner.setInterval(60000);
    runner.setStatusSchedule(StatusSchedule{1, 1, 60000});
    follow(runner);
    runner.start();

    ASSERT_TRUE(waitForRounds(1));
    EXPECT_EQ(m_problem, QString());
    EXPECT_EQ(sentTo(), (QStringList{number(1), number(2)})) << "one call each";
    for (PartState state : states(due))
        EXPECT_TRUE(state == PartState::Accepted || state == PartState::Delivered) << PartStates::name(state).toStdString();
    EXPECT_EQ(states(later), QList<PartState>{PartState::Queued});
    EXPECT_EQ(states(noTime), QList<PartState>{PartState::Queued}) << "left to the sender that keeps it";
    EXPECT_FALSE(m_outbox.entry(due)->recipients[0].parts[0].gatewayId.isEmpty());

    // By the next round the gateway was asked about what it accepted; nothing went again.
    runner.wake();
    ASSERT_TRUE(waitForRounds(2));
    EXPECT_EQ(m_gateway.requests(QStringLiteral("querymsg")).size(), 2);
    EXPECT_EQ(states(due), (QList<PartState>{PartState::Delivered, PartState::Delivered}));
    EXPECT_EQ(sentTo().size(), 2);
    runner.stop();
    EXPECT_TRUE(runner.isFinished());
}

TEST_F(OutboxRunnerTest, AStopEndsTheRoundAfterTheCallUnderWay)
{
    const qint64 due = keep({1, 2, 3}, QDateTime::currentDateTimeUtc().addSecs(-1));
    OutboxRunner runner(m_path, m_install.dir());
    std::atomic<int> calls = 0;
    m_gateway.setRequestObserver([&](const GatewayRequest &request) {
        if (request.command == QLatin1String("sendmsg") && ++calls == 1)
            runner.requestInterruption();
    });
    runner.start();
    EXPECT_TRUE(runner.wait(QDeadlineTimer(kWaitMs)));
    m_gateway.setRequestObserver({});
    EXPECT_EQ(sentTo(), QStringList{number(1)});
    EXPECT_EQ(states(due), (QList<PartState>{PartState::Accepted, PartState::Queued, PartState::Queued}));
}

// stop() asks the thread's event loop to end; the call under way waits in a loop of its own
// on that thread and must still get the gateway's answer, or a part the gateway took would
// be recorded from no answer at all.
TEST_F(OutboxRunnerTest, StoppingDuringACallKeepsTheGatewaysAnswer)
{
    const qint64 due = keep({1, 2}, QDateTime::currentDateTimeUtc().addSecs(-1));
    OutboxRunner runner(m_path, m_install.dir());
    std::atomic<bool> holding = false;
    std::atomic<bool> release = false;
    m_gateway.setRequestObserver([&](const GatewayRequest &request) {
        if (request.command != QLatin1String("sendmsg") || holding.exchange(true))
            return;
        // The answer waits until the stop has been asked for several times over.
        while (!release)
            QThread::msleep(5);
    });
    runner.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return holding.load(); }, kWaitMs));
    std::thread releaser([&] {
        QThread::msleep(200);
        release = true;
    });
    runner.stop();
    releaser.join();
    m_gateway.setRequestObserver({});
    EXPECT_EQ(sentTo(), QStringList{number(1)});
    EXPECT_EQ(states(due), (QList<PartState>{PartState::Accepted, PartState::Queued}));
}

TEST_F(OutboxRunnerTest, AnOutboxThatCannotBeOpenedIsTriedAgainEachRound)
{
    const QString blocked = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    ASSERT_TRUE(QDir().mkpath(blocked)); // a folder where the file belongs
    OutboxRunner runner(blocked, m_install.dir());
    runner.setInterval(60000);
    follow(runner);
    runner.start();
    ASSERT_TRUE(waitForRounds(1));
    EXPECT_NE(m_problem, QString());

    ASSERT_TRUE(QDir(blocked).removeRecursively());
    runner.wake();
    ASSERT_TRUE(waitForRounds(2));
    EXPECT_EQ(m_problem, QString());
    EXPECT_TRUE(QFile::exists(blocked));
}

// With Kannel the configured gateway, the runner receives its delivery reports at the
// address Config.xml names and records them.
TEST_F(OutboxRunnerTest, WithKannelItReceivesTheDeliveryReports)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    m_install.writeConfig(QStringLiteral("<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">"
                                         "<pluginlist gateway=\"KNL\"><plugin code=\"KNL\">Kannel</plugin></pluginlist>"
                                         "<plugins><KNL><UserName>u</UserName><Password>p</Password>"
                                         "<ReportUrl>http://127.0.0.1:%1/dlr</ReportUrl></KNL></plugins></CONFIG>\n")
                              .arg(port)
                              .toUtf8());
    OutboxEntry entry;
    entry.kind = 3;
    entry.gateway = QStringLiteral("KNL");
    entry.recipients.append({0, number(1), QString(), {}});
    QString error;
    QList<qint64> parts;
    const std::optional<qint64> id = m_outbox.add(entry, 1, &error, &parts);
    ASSERT_TRUE(id) << error.toStdString();
    const QString token = QStringLiteral("0123456789abcdef0123456789abcdef"); // as the Kannel plug-in makes them
    ASSERT_TRUE(m_outbox.accepted(parts.value(0), token));
    OutboxRunner runner(m_path, m_install.dir());
    runner.setInterval(60000);
    follow(runner);
    runner.start();
    ASSERT_TRUE(waitForRounds(1));
    EXPECT_EQ(m_problem, QString());

    QTcpSocket kannel;
    kannel.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(kannel.waitForConnected(kWaitMs)) << kannel.errorString().toStdString();
    kannel.write("GET /dlr?id=" + token.toLatin1() + "&type=1 HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray reply;
    while (kannel.waitForReadyRead(kWaitMs))
        reply += kannel.readAll();
    EXPECT_TRUE(reply.startsWith("HTTP/1.0 200") || reply.startsWith("HTTP/1.1 200")) << reply.toStdString();
    EXPECT_EQ(states(*id), QList<PartState>{PartState::Delivered});
}
