/*
 * Gives a connection one short reply and turns a valid report into changes in the outbox. Control
 * runs from accept through read and answer to reply, with the bytes received so far kept on the
 * socket itself. answer tries record at once; when that finds no part, the report goes into
 * m_held, and m_retry runs retryHeld until the list is empty. listen has to come before any
 * request, since it sets the path that answer compares with.
 */
#include "outbox/status/ReportReceiver.h"

#include "outbox/Outbox.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 202: return "Accepted";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    default: return "Service Unavailable";
    }
}

} // namespace

ReportReceiver::ReportReceiver(Outbox &outbox, QObject *parent)
    : ReportReceiver(outbox, Limits(), parent)
{
}

ReportReceiver::ReportReceiver(Outbox &outbox, const Limits &limits, QObject *parent)
    : QObject(parent)
    , m_outbox(outbox)
    , m_limits(limits)
    , m_server(new QTcpServer(this))
    , m_retry(new QTimer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ReportReceiver::accept);
    m_retry->setInterval(m_limits.retryMs);
    connect(m_retry, &QTimer::timeout, this, &ReportReceiver::retryHeld);
}

ReportReceiver::~ReportReceiver() = default;

bool ReportReceiver::listen(const ReportAddress &address, QString *error)
{
    m_path = address.path;
    if (m_server->listen(address.host, address.port))
        return true;
    *error = QStringLiteral("cannot listen on %1 port %2: %3")
                 .arg(address.host.toString())
                 .arg(address.port)
                 .arg(m_server->errorString());
    return false;
}

quint16 ReportReceiver::port() const
{
    // After listening on port 0 this is the port the system picked.
    return m_server->serverPort();
}

void ReportReceiver::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Connected before the limit is checked, so that a socket turned away with 503 is deleted
        // as well.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (m_open >= m_limits.maxConnections) {
            reply(socket, {503, "busy"});
            continue;
        }
        ++m_open;
        // Only sockets counted above get this connection; one turned away never lowers the count.
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        // The socket is the timer's context, so a socket deleted earlier takes its deadline with
        // it. The deadline runs from acceptance and is not extended by arriving bytes.
        QTimer::singleShot(m_limits.deadlineMs, socket, [socket] { socket->abort(); });
    }
}

void ReportReceiver::read(QTcpSocket *socket)
{
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    // A head may come in several pieces; without its blank line it is kept and joined to the next
    // piece, until it exceeds maxHead.
    if (end < 0 && head.size() <= m_limits.maxHead) {
        socket->setProperty("head", head);
        return;
    }
    // Bytes that arrive after this must not bring a second reply on the same connection.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    // The blank line's 4 bytes count too: with a limit of 4096, an end at 4092 still fits and one
    // at 4093 is refused.
    if (end < 0 || end + 4 > m_limits.maxHead) {
        emit refused("request head too large");
        reply(socket, {431, "too large"});
        return;
    }
    reply(socket, answer(head.left(end)));
}

ReportReceiver::Answer ReportReceiver::answer(const QByteArray &head)
{
    // Only the request line is looked at. Two spaces in a row give an empty word, hence more than
    // three words and a 400.
    const QList<QByteArray> words = head.left(head.indexOf("\r\n") < 0 ? head.size() : head.indexOf("\r\n")).split(' ');
    if (words.size() != 3 || !words[2].startsWith("HTTP/1.")) {
        emit refused("not an HTTP request");
        return {400, "not an HTTP request"};
    }
    if (words[0] != "GET") {
        emit refused("method " + words[0].left(16));
        return {405, "only GET"};
    }
    const std::optional<DeliveryReport> report = DeliveryReport::fromTarget(words[1], m_path);
    if (!report) {
        emit refused("not a delivery report: " + words[1].left(200));
        return {400, "not a delivery report"};
    }
    if (record(*report))
        return {200, "recorded"};
    if (m_held.size() >= m_limits.maxHeld) {
        emit refused("unknown id " + report->id.toLatin1() + ", and too many reports are held");
        return {503, "too many held"};
    }
    m_held.append({*report, QDeadlineTimer(m_limits.holdMs)});
    // Started again, the timer would put off the reports held before this one.
    if (!m_retry->isActive())
        m_retry->start();
    return {202, "held"};
}

bool ReportReceiver::record(const DeliveryReport &report)
{
    const QList<qint64> parts = m_outbox.partsByGatewayId(report.id);
    if (parts.isEmpty())
        return false;
    // The signal follows the loop, so its listeners find the parts already reported to the outbox.
    for (qint64 part : parts)
        m_outbox.reported(part, report.state(), report.reason());
    emit recorded(report.id, report.state(), int(parts.size()));
    return true;
}

void ReportReceiver::retryHeld()
{
    // In arrival order, so that a later report of one id is recorded after an earlier one.
    QList<Held> still;
    for (const Held &held : std::as_const(m_held)) {
        // Matching comes before the expiry check, so a report whose time has just run out still
        // gets a last try.
        if (record(held.report))
            continue;
        if (held.until.hasExpired())
            emit refused("unknown id " + held.report.id.toLatin1() + ", still after holding it");
        else
            still.append(held);
    }
    m_held = still;
    // answer starts the timer again with the next report it holds.
    if (m_held.isEmpty())
        m_retry->stop();
}

void ReportReceiver::reply(QTcpSocket *socket, const Answer &answer)
{
    // The line end is part of the body and of its length: "recorded" is sent as 9 bytes.
    const QByteArray body = answer.text + '\n';
    socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status)
                  + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\nConnection: close\r\n\r\n" + body);
    // Closes only after the pending bytes are written; abort would drop the reply.
    socket->disconnectFromHost();
}
