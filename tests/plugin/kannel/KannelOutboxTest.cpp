// Sends through the Kannel plug-in kept in the outbox, through a real bearerbox and smsbox:
// each part keeps the plug-in's own id, a recipient Kannel took is accepted even when
// another was refused, a Kannel that does not answer leaves its parts unknown, and the
// delivery reports of Kannel and of the centre behind it reach our receiver and the outbox.

#include "bitmap/BitString.h"
#include "gateway/PluginMessage.h"
#include "gateway/SendSequence.h"
#include "outbox/Outbox.h"
#include "outbox/send/RecordedSend.h"
#include "outbox/status/ReportReceiver.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gateway/FakeGateway.h"
#include "tests/support/gateway/PrivateKannel.h"

#include <QRegularExpression>
#include <QSet>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

PluginMessage pictureTo(const QString &recipients)
{
    PluginMessage message;
    message.setRecipients(recipients);
    message.msgType = PluginMessage::kPicture;
    QString bits = BitString::header(ImageKind::Picture);
    for (int i = 0; i < ImageKinds::cellCount(ImageKind::Picture); ++i)
        bits.append(i % 5 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    message.data = bits;
    message.pictureText = QStringLiteral("Hi there");
    message.sender = QStringLiteral("Vantiro");
    return message;
}

class KannelOutboxTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        if (!PrivateKannel::installed())
            GTEST_SKIP() << "Kannel is not installed (scripts/deps.sh installs it)";
        QString error;
        ASSERT_TRUE(m_kannel.start(&error)) << error.toStdString();
        m_install.linkKannelPlugin();
        writeAccount(m_kannel.sendsmsUrl());
        ASSERT_TRUE(m_outbox.open(&error)) << error.toStdString();
    }

    void writeAccount(const QString &url, const QString &reports = QString())
    {
        m_install.writeConfig("<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">"
                              "<plugins><KNL><Url>" + url.toUtf8() + "</Url><UserName>" + QByteArray(PrivateKannel::kUser)
                              + "</UserName><Password>" + QByteArray(PrivateKannel::kPassword)
                              + "</Password><From>Vantiro</From><ReportUrl>" + (reports.isEmpty() ? reportUrl() : reports).toUtf8()
                              + "</ReportUrl></KNL></plugins></CONFIG>\n");
    }

    // Somewhere that answers Kannel's report requests, so that no box waits on them.
    QString reportUrl() const { return m_reports.baseUrl() + QStringLiteral("/dlr"); }

    // The ids of the reports Kannel has made on its own (the centre took the message, type
    // 8) once `count` have come, or after ten seconds. Waiting for them also lets the boxes
    // stop at once, with nothing left to report.
    QSet<QString> reportedIds(int count) const
    {
        QElapsedTimer clock;
        clock.start();
        while (m_reports.requests().size() < count && clock.elapsed() < 10000)
            QThread::msleep(20);
        QSet<QString> ids;
        for (const GatewayRequest &request : m_reports.requests()) {
            const QUrlQuery query(QUrl(QString::fromLatin1(request.target)));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("type")), QStringLiteral("8")) << request.target.toStdString();
            ids.insert(query.queryItemValue(QStringLiteral("id")));
        }
        return ids;
    }

    // Keeps and sends the message as the send job does; the parts of each recipient after it.
    QList<QList<OutboxEntry::Part>> send(const PluginMessage &message, RecordedSend::Result *result)
    {
        const SendSequence sequence(QStringLiteral("KNL"), m_install.dir());
        const RecordedSend recorded(sequence, &m_outbox);
        QList<qint64> parts;
        QString error;
        const std::optional<qint64> id = recorded.keep(message, QStringLiteral("KNL"), &parts, &error);
        EXPECT_TRUE(id) << error.toStdString();
        *result = recorded.run(message, parts, nullptr);
        QList<QList<OutboxEntry::Part>> kept;
        for (const OutboxEntry::Recipient &recipient : m_outbox.entry(id.value_or(0)).value_or(OutboxEntry()).recipients)
            kept.append(recipient.parts);
        return kept;
    }

    FakeGateway m_reports;
    PrivateKannel m_kannel;
    PluginInstallation m_install;
    Outbox m_outbox{TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite")};
};

} // namespace

TEST_F(KannelOutboxTest, EachPartKeepsAnIdOfItsOwnThatTheOutboxFindsAgain)
{
    RecordedSend::Result result;
    const auto kept = send(pictureTo(QStringLiteral("447700900001,447700900002")), &result);
    ASSERT_TRUE(result.taken) << result.reason.toStdString() << m_kannel.boxes().logTails().toStdString();
    ASSERT_EQ(kept.size(), 2);
    QSet<QString> ids;
    for (const QList<OutboxEntry::Part> &parts : kept) {
        ASSERT_EQ(parts.size(), 3);
        for (const OutboxEntry::Part &part : parts) {
            EXPECT_EQ(part.state, PartState::Accepted);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(part.gatewayId).hasMatch())
                << part.gatewayId.toStdString();
            EXPECT_EQ(m_outbox.partsByGatewayId(part.gatewayId), QList<qint64>{part.id});
            ids.insert(part.gatewayId);
        }
    }
    EXPECT_EQ(ids.size(), 6);
    // Kannel hands each request's report address on to the centre (which is how a centre,
    // or a Kannel it chains to, reports back); the id in it is the one the outbox keeps for
    // that recipient's part of that number.
    ASSERT_TRUE(m_kannel.waitForMessages(6));
    const QStringList numbers = {QStringLiteral("447700900001"), QStringLiteral("447700900002")};
    for (const SmscMessage &message : m_kannel.sink().messages()) {
        EXPECT_EQ(message.field("dlr-mask"), QByteArray("31"));
        const QString url = QString::fromUtf8(message.field("dlr-url"));
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(reportUrl())
                               + QStringLiteral("\\?id=([0-9a-f]{32})&type=%d$"))
                .match(url);
        ASSERT_TRUE(match.hasMatch()) << url.toStdString();
        const qsizetype recipient = numbers.indexOf(message.to());
        const int seq = message.udh().size() == 12 ? int(message.udh().at(11)) : 0;
        ASSERT_GE(recipient, 0);
        ASSERT_TRUE(seq >= 1 && seq <= 3) << message.udh().toHex().toStdString();
        EXPECT_EQ(match.captured(1), kept[recipient][seq - 1].gatewayId) << recipient << " part " << seq;
    }
    EXPECT_EQ(reportedIds(6), ids);
}

TEST_F(KannelOutboxTest, ALongTextKannelSplitsItselfKeepsOneIdForAllItsParts)
{
    PluginMessage message;
    message.setRecipients(QStringLiteral("447700900001,447700900002"));
    message.msgType = PluginMessage::kText;
    message.data = QString(400, QLatin1Char('x')) + QStringLiteral("end");
    RecordedSend::Result result;
    const auto kept = send(message, &result);
    ASSERT_TRUE(result.taken) << result.reason.toStdString();
    ASSERT_EQ(kept.size(), 2);
    for (const QList<OutboxEntry::Part> &parts : kept) {
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(parts[0].gatewayId.size(), 32);
        QList<qint64> ids;
        for (const OutboxEntry::Part &part : parts) {
            EXPECT_EQ(part.state, PartState::Accepted);
            EXPECT_EQ(part.gatewayId, parts[0].gatewayId);
            ids.append(part.id);
        }
        EXPECT_EQ(m_outbox.partsByGatewayId(parts[0].gatewayId), ids);
    }
    EXPECT_NE(kept[0][0].gatewayId, kept[1][0].gatewayId);
    EXPECT_TRUE(m_kannel.waitForMessages(6));
    EXPECT_EQ(reportedIds(2), (QSet<QString>{kept[0][0].gatewayId, kept[1][0].gatewayId}));
}

TEST_F(KannelOutboxTest, ARecipientKannelTookStaysAcceptedWhenAnotherIsRefused)
{
    RecordedSend::Result result;
    // The plug-in refuses the number with a tab itself; Kannel takes the other.
    const auto kept = send(pictureTo(QStringLiteral("447700\t900002,447700900001")), &result);
    EXPECT_FALSE(result.taken);
    ASSERT_EQ(kept.size(), 2);
    for (const OutboxEntry::Part &part : kept[0]) {
        EXPECT_EQ(part.state, PartState::Failed);
        EXPECT_TRUE(part.gatewayId.isEmpty());
    }
    for (const OutboxEntry::Part &part : kept[1]) {
        EXPECT_EQ(part.state, PartState::Accepted);
        EXPECT_EQ(part.gatewayId.size(), 32);
    }
    EXPECT_TRUE(m_kannel.waitForMessages(3));
    EXPECT_EQ(reportedIds(3).size(), 3);
}

TEST_F(KannelOutboxTest, AKannelThatDoesNotAnswerLeavesThePartsUnknown)
{
    FakeGateway silent;
    silent.scriptFault(QStringLiteral("*"), GatewayFault::noAnswer());
    qputenv("SMS_COMAPI_TIMEOUT_MS", "300");
    writeAccount(silent.baseUrl() + QStringLiteral("/cgi-bin/sendsms"));
    RecordedSend::Result result;
    const auto kept = send(pictureTo(QStringLiteral("447700900001")), &result);
    qunsetenv("SMS_COMAPI_TIMEOUT_MS");
    EXPECT_FALSE(result.taken);
    ASSERT_EQ(kept.size(), 1);
    ASSERT_EQ(kept[0].size(), 3);
    for (const OutboxEntry::Part &part : kept[0]) {
        EXPECT_EQ(part.state, PartState::Unknown);
        EXPECT_NE(part.error.indexOf(QStringLiteral("did not answer within 300 ms")), -1) << part.error.toStdString();
    }
}

TEST_F(KannelOutboxTest, ReportsThroughKannelRollAPictureUpToDeliveredOrFailed)
{
    ReportReceiver receiver(m_outbox);
    ReportAddress address;
    address.path = QStringLiteral("/kannel/dlr");
    QString error;
    ASSERT_TRUE(receiver.listen(address, &error)) << error.toStdString();
    int recorded = 0;
    QObject::connect(&receiver, &ReportReceiver::recorded, [&] { ++recorded; });
    QStringList refused;
    QObject::connect(&receiver, &ReportReceiver::refused, [&](const QByteArray &why) { refused.append(QString::fromLatin1(why)); });
    writeAccount(m_kannel.sendsmsUrl(), QStringLiteral("http://127.0.0.1:%1/kannel/dlr").arg(receiver.port()));
    // The centre reports the handset's delivery; to the second number it cannot deliver.
    m_kannel.sink().setDeliveryReports(true, {QStringLiteral("447700900002")});

    RecordedSend::Result result;
    const auto sent = send(pictureTo(QStringLiteral("447700900001,447700900002")), &result);
    ASSERT_TRUE(result.taken) << result.reason.toStdString();
    ASSERT_EQ(sent.size(), 2);
    // Each of the six parts gets the centre's report and Kannel's own that the centre took it.
    QElapsedTimer clock;
    clock.start();
    while (recorded < 12 && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(recorded, 12) << m_kannel.boxes().logTails().toStdString();
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();

    const OutboxEntry entry = m_outbox.entry(m_outbox.entries().first().id).value();
    ASSERT_EQ(entry.recipients.size(), 2);
    EXPECT_EQ(Outbox::rollUp(entry.recipients[0].parts), PartState::Delivered);
    EXPECT_EQ(Outbox::rollUp(entry.recipients[1].parts), PartState::Failed);
    for (const OutboxEntry::Part &part : entry.recipients[0].parts)
        EXPECT_EQ(part.state, PartState::Delivered);
    for (const OutboxEntry::Part &part : entry.recipients[1].parts) {
        EXPECT_EQ(part.state, PartState::Failed);
        EXPECT_NE(part.error.indexOf(QStringLiteral("did not reach the handset")), -1) << part.error.toStdString();
    }
}
