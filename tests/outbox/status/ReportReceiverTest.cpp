// The delivery-report receiver over real HTTP on loopback with a real outbox: what each of
// Kannel's report types makes of a part, a report for every part an id covers, a report that
// comes before its id is kept, and requests that are refused without touching the outbox.

#include "outbox/Outbox.h"
#include "outbox/status/DeliveryReport.h"
#include "outbox/status/ReportReceiver.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kId = QStringLiteral("0123456789abcdef0123456789abcdef");

// Sends `request` whole and returns the status line of the answer (empty when the
// receiver closed without one), serving the receiver's events meanwhile.
QByteArray exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    return answer.left(answer.indexOf("\r\n"));
}

// Runs the event loop until `done` holds, or for ten seconds at most.
void serveUntil(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

QByteArray get(quint16 port, const QByteArray &target)
{
    return exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

class ReportReceiverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_outbox.open(&error)) << error.toStdString();
        ReportAddress address;
        address.path = QStringLiteral("/dlr");
        ASSERT_TRUE(m_receiver.listen(address, &error)) << error.toStdString();
    }

    // A message to one recipient of `parts` parts, claimed by this process; its id, and the
    // parts' in `claimed`.
    qint64 claimedMessage(int parts, QList<qint64> *claimed)
    {
        OutboxEntry message;
        message.kind = 2;
        message.payload = QStringLiteral("1");
        message.recipients.append({0, QStringLiteral("447700900001"), QString(), {}});
        QString error;
        return m_outbox.add(message, parts, &error, claimed).value();
    }
    // The same, accepted with `gatewayIds` (one for all parts when it holds one).
    qint64 accepted(int parts, const QStringList &gatewayIds)
    {
        QList<qint64> claimed;
        const qint64 id = claimedMessage(parts, &claimed);
        for (qsizetype i = 0; i < claimed.size(); ++i)
            EXPECT_TRUE(m_outbox.accepted(claimed[i], gatewayIds.value(i, gatewayIds.first())));
        return id;
    }
    QList<OutboxEntry::Part> parts(qint64 messageId) { return m_outbox.entry(messageId).value().recipients[0].parts; }
    QByteArray report(const QString &id, int type)
    {
        return get(m_receiver.port(), "/dlr?id=" + id.toLatin1() + "&type=" + QByteArray::number(type));
    }

    Outbox m_outbox{TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite")};
    ReportReceiver m_receiver{m_outbox};
};

} // namespace

TEST_F(ReportReceiverTest, EachReportTypeMakesItsStateOfTheAcceptedPart)
{
    const struct {
        int type;
        PartState state;
        const char *reason;
    } cases[] = {
        {DeliveryReport::kDelivered, PartState::Delivered, ""},
        {DeliveryReport::kFailed, PartState::Failed, "did not reach the handset"},
        {DeliveryReport::kBuffered, PartState::Accepted, ""},
        {DeliveryReport::kCentreAccepted, PartState::Accepted, ""},
        {DeliveryReport::kCentreRejected, PartState::Failed, "SMS centre refused"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const QString id = QStringLiteral("%1").arg(c.type, 32, 16, QLatin1Char('0'));
        const qint64 message = accepted(1, {id});
        EXPECT_EQ(report(id, c.type), QByteArray("HTTP/1.1 200 OK"));
        EXPECT_EQ(parts(message)[0].state, c.state);
        EXPECT_NE(parts(message)[0].error.indexOf(QLatin1String(c.reason)), -1) << parts(message)[0].error.toStdString();
    }
}

TEST_F(ReportReceiverTest, AReportCoversEveryPartOfItsIdAndALateOneChangesNoFinalState)
{
    const qint64 message = accepted(3, {kId});
    EXPECT_EQ(report(kId, DeliveryReport::kCentreAccepted), QByteArray("HTTP/1.1 200 OK"));
    EXPECT_EQ(report(kId, DeliveryReport::kDelivered), QByteArray("HTTP/1.1 200 OK"));
    // Kannel's own report that the centre took it may come after the centre's final one.
    EXPECT_EQ(report(kId, DeliveryReport::kCentreAccepted), QByteArray("HTTP/1.1 200 OK"));
    for (const OutboxEntry::Part &part : parts(message))
        EXPECT_EQ(part.state, PartState::Delivered);
    EXPECT_EQ(Outbox::rollUp(parts(message)), PartState::Delivered);
}

TEST_F(ReportReceiverTest, APictureIsDeliveredOnlyWhenAllItsPartsAre)
{
    const QStringList ids = {QString(32, QLatin1Char('a')), QString(32, QLatin1Char('b')), QString(32, QLatin1Char('c'))};
    const qint64 message = accepted(3, ids);
    report(ids[0], DeliveryReport::kDelivered);
    report(ids[2], DeliveryReport::kDelivered);
    EXPECT_EQ(Outbox::rollUp(parts(message)), PartState::Accepted);
    report(ids[1], DeliveryReport::kDelivered);
    EXPECT_EQ(Outbox::rollUp(parts(message)), PartState::Delivered);
}

TEST_F(ReportReceiverTest, WhatIsNotAReportOfOursIsRefusedAndChangesNothing)
{
    const qint64 message = accepted(1, {kId});
    const QByteArray ours = "/dlr?id=" + kId.toLatin1() + "&type=1";
    const struct {
        const char *name;
        QByteArray request;
        const char *status;
    } cases[] = {
        {"unknown id, held", "GET /dlr?id=ffffffffffffffffffffffffffffffff&type=1 HTTP/1.1\r\n\r\n", "HTTP/1.1 202 Accepted"},
        {"another path", "GET /other?id=" + kId.toLatin1() + "&type=1 HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"post", "POST " + ours + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
        {"short id", "GET /dlr?id=0123&type=1 HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"upper-case id", "GET /dlr?id=" + kId.toUpper().toLatin1() + "&type=1 HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"id twice", "GET " + ours + "&id=" + kId.toLatin1() + " HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"no type", "GET /dlr?id=" + kId.toLatin1() + " HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"type not Kannel's", "GET /dlr?id=" + kId.toLatin1() + "&type=3 HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"type unfilled", "GET /dlr?id=" + kId.toLatin1() + "&type=%d HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"not http", "HELLO\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"head too large", "GET " + ours + " HTTP/1.1\r\nX-Pad: " + QByteArray(8000, 'x') + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exchange(m_receiver.port(), c.request), QByteArray(c.status));
        EXPECT_EQ(parts(message)[0].state, PartState::Accepted);
    }
    // A report of ours still goes through after all of them.
    EXPECT_EQ(get(m_receiver.port(), ours), QByteArray("HTTP/1.1 200 OK"));
    EXPECT_EQ(parts(message)[0].state, PartState::Delivered);
}

TEST_F(ReportReceiverTest, AReportThatComesBeforeTheSenderKeptItsIdIsRecordedOnceItHas)
{
    QList<qint64> claimed;
    const qint64 id = claimedMessage(1, &claimed);
    EXPECT_EQ(report(kId, DeliveryReport::kDelivered), QByteArray("HTTP/1.1 202 Accepted"));
    EXPECT_EQ(parts(id)[0].state, PartState::Submitting);

    QStringList recorded;
    QObject::connect(&m_receiver, &ReportReceiver::recorded, [&](const QString &which) { recorded.append(which); });
    ASSERT_TRUE(m_outbox.accepted(claimed[0], kId));
    QEventLoop loop;
    QObject::connect(&m_receiver, &ReportReceiver::recorded, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(recorded, QStringList{kId});
    EXPECT_EQ(parts(id)[0].state, PartState::Delivered);
}

// Tight limits, to see each of them hold.
ReportReceiver::Limits tight()
{
    ReportReceiver::Limits limits;
    limits.deadlineMs = 300;
    limits.maxConnections = 2;
    limits.holdMs = 300;
    limits.retryMs = 50;
    limits.maxHeld = 1;
    return limits;
}

TEST_F(ReportReceiverTest, ConnectionsThatNeverBringTheirRequestAreBoundedAndCutOff)
{
    ReportReceiver receiver(m_outbox, tight());
    ReportAddress address;
    address.path = QStringLiteral("/dlr");
    QString error;
    ASSERT_TRUE(receiver.listen(address, &error)) << error.toStdString();
    const qint64 message = accepted(1, {kId});

    // Two connections that start a request and never finish it take every place.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    int cut = 0;
    for (int i = 0; i < 2; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket *socket = idle.back().get();
        QObject::connect(socket, &QTcpSocket::connected, [socket] { socket->write("GET /dlr?id="); });
        QObject::connect(socket, &QTcpSocket::disconnected, [&cut] { ++cut; });
        socket->connectToHost(QHostAddress::LocalHost, receiver.port());
    }
    // Both wait in the listening queue before the next connection, so they are taken first.
    serveUntil([&] {
        for (const auto &socket : idle)
            if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0)
                return false;
        return true;
    });
    EXPECT_EQ(get(receiver.port(), "/dlr?id=" + kId.toLatin1() + "&type=1"), QByteArray("HTTP/1.1 503 Service Unavailable"));
    EXPECT_EQ(parts(message)[0].state, PartState::Accepted);

    // The deadline ends both; then a report goes through.
    serveUntil([&] { return cut == 2; });
    EXPECT_EQ(cut, 2);
    EXPECT_EQ(get(receiver.port(), "/dlr?id=" + kId.toLatin1() + "&type=1"), QByteArray("HTTP/1.1 200 OK"));
    EXPECT_EQ(parts(message)[0].state, PartState::Delivered);
}

TEST_F(ReportReceiverTest, HeldReportsAreBoundedAndDroppedUnmatchedOnceTheirTimeIsOut)
{
    ReportReceiver receiver(m_outbox, tight());
    ReportAddress address;
    address.path = QStringLiteral("/dlr");
    QString error;
    ASSERT_TRUE(receiver.listen(address, &error)) << error.toStdString();
    QStringList refused;
    QObject::connect(&receiver, &ReportReceiver::refused, [&](const QByteArray &why) { refused.append(QString::fromLatin1(why)); });
    const QString other = QString(32, QLatin1Char('e'));
    const QByteArray first = "/dlr?id=" + kId.toLatin1() + "&type=1";
    EXPECT_EQ(get(receiver.port(), first), QByteArray("HTTP/1.1 202 Accepted"));
    EXPECT_EQ(get(receiver.port(), "/dlr?id=" + other.toLatin1() + "&type=1"), QByteArray("HTTP/1.1 503 Service Unavailable"));

    serveUntil([&] { return refused.size() == 2; });
    ASSERT_EQ(refused.size(), 2);
    EXPECT_TRUE(refused[1].contains(QStringLiteral("still after holding"))) << refused[1].toStdString();
    // Dropped: the id kept now gets nothing from it.
    const qint64 message = accepted(1, {kId});
    EXPECT_EQ(get(receiver.port(), "/dlr?id=" + kId.toLatin1() + "&type=8"), QByteArray("HTTP/1.1 200 OK"));
    EXPECT_EQ(parts(message)[0].state, PartState::Accepted);
}

// Reports of ids not kept yet come one after another while a bulk send goes on; each must
// not put off matching again the ones held before it, or none is matched while they keep
// coming and the held list fills up.
TEST_F(ReportReceiverTest, HeldReportsAreMatchedAgainWhileMoreKeepComing)
{
    ReportReceiver::Limits limits;
    limits.retryMs = 100;
    ReportReceiver receiver(m_outbox, limits);
    ReportAddress address;
    address.path = QStringLiteral("/dlr");
    QString error;
    ASSERT_TRUE(receiver.listen(address, &error)) << error.toStdString();
    QList<qint64> claimed;
    const qint64 message = claimedMessage(1, &claimed);
    const auto head = [](const QString &id) { return "GET /dlr?id=" + id.toLatin1() + "&type=1 HTTP/1.1"; };
    ASSERT_EQ(receiver.answer(head(kId)).status, 202);
    ASSERT_TRUE(m_outbox.accepted(claimed[0], kId));

    // A report of another unknown id every 20 ms until the held one is matched, for fifty
    // times the retry interval at most (a guard: on a loaded machine the retries come late).
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; clock.elapsed() < 50 * limits.retryMs && parts(message)[0].state != PartState::Delivered; ++i) {
        ASSERT_EQ(receiver.answer(head(QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')))).status, 202);
        QElapsedTimer slice;
        slice.start();
        while (slice.elapsed() < 20)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    EXPECT_EQ(parts(message)[0].state, PartState::Delivered);
}
