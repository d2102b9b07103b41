// The send job keeps each message in the outbox (a real SQLite file in the sandbox's data
// folder): its parts are marked as soon as the plug-in has answered, before the report is
// shown, and an outbox that cannot be opened costs the record but not the message.

#include "messaging/job/SendJobLauncher.h"
#include "outbox/Outbox.h"
#include "shared/msgbox/MsgBoxDlg.h"
#include "tests/messaging/job/JobInstallation.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 30000;

// Answers each report at once, noting the states of the newest message's parts as they
// stand while the report is open.
class OutboxWatchingResponder : public RecordingResponder
{
public:
    int respond(const MsgBoxRequest &request, QWidget *owner) override
    {
        Outbox outbox;
        QString error;
        const QList<OutboxEntry> newest = outbox.open(&error) ? outbox.entries({}, 1) : QList<OutboxEntry>();
        for (const OutboxEntry &entry : newest)
            for (const OutboxEntry::Recipient &recipient : entry.recipients)
                for (const OutboxEntry::Part &part : recipient.parts)
                    m_seen.append(part.state);
        return RecordingResponder::respond(request, owner);
    }

    QList<PartState> m_seen;
};

QList<PartState> runJob(const CSendMsgData &data)
{
    OutboxWatchingResponder responder;
    CMsgBoxDlg box;
    {
        SendJobLauncher launcher;
        launcher.start(data, box);
        EXPECT_TRUE(launcher.waitForAll(kWaitMs));
    }
    EXPECT_EQ(responder.calls().size(), 1);
    return responder.m_seen;
}

OutboxEntry newest()
{
    Outbox outbox;
    QString error;
    EXPECT_TRUE(outbox.open(&error)) << error.toStdString();
    const QList<OutboxEntry> entries = outbox.entries({}, 1);
    return entries.isEmpty() ? OutboxEntry{} : entries.first();
}

class SendJobOutboxTest : public ::testing::Test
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

TEST_F(SendJobOutboxTest, EachJobIsKeptWithItsPartsMarkedBeforeTheReport)
{
    const QString second = QStringLiteral("447700900077");
    CSendMsgData toTwo = JobRecords::picture(QStringLiteral("See you"));
    toTwo.recipients = JobRecords::kRecipient + QLatin1Char(',') + second;
    const struct {
        const char *name;
        CSendMsgData data;
        const char *fault; // the gateway's reply instead of taking it, or none
        int parts;         // for each recipient
        PartState state;
        QString error;
    } cases[] = {
        {"text taken", JobRecords::text(QStringLiteral("Hello")), nullptr, 1, PartState::Accepted, QString()},
        {"picture to two, one call", toTwo, nullptr, 3, PartState::Accepted, QString()},
        {"refused", JobRecords::text(QStringLiteral("Hi")), "ERR: 301, No Credit Left", 1, PartState::Failed,
         QStringLiteral("301 - No Credit Left")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_gateway.clearFaults();
        m_gateway.clearRequests();
        if (c.fault)
            m_gateway.scriptFault(QStringLiteral("sendmsg"), GatewayFault::reply(c.fault));
        const QList<PartState> seen = runJob(c.data);
        const OutboxEntry entry = newest();
        const QStringList numbers = c.data.recipients.split(QLatin1Char(','));
        ASSERT_EQ(entry.recipients.size(), numbers.size());
        EXPECT_EQ(seen, QList<PartState>(numbers.size() * c.parts, c.state)) << "marked while the report was open";
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(entry.recipients[i].number, numbers[i]);
            ASSERT_EQ(entry.recipients[i].parts.size(), c.parts);
            for (const OutboxEntry::Part &part : entry.recipients[i].parts) {
                EXPECT_EQ(part.state, c.state);
                EXPECT_EQ(part.error, c.error);
                EXPECT_EQ(part.attempts, 1);
            }
        }
    }
}

TEST_F(SendJobOutboxTest, AnOutboxThatCannotBeOpenedIsLoggedAndTheMessageStillGoes)
{
    // A folder where the database file belongs: SQLite cannot open it.
    ASSERT_TRUE(QDir().mkpath(Outbox::defaultPath()));
    m_install.clearLog();
    runJob(JobRecords::text(QStringLiteral("Hi")));
    const QStringList lines = m_install.jobLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Outbox: "))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Message Sent Successfully"));
    EXPECT_EQ(m_gateway.deliveries().size(), 1);
    ASSERT_TRUE(QDir(Outbox::defaultPath()).removeRecursively());
}
