/*
 * Turns the bytes of one socket into one parsed form request and sends back whatever the ledger
 * decides. Incoming data is fed to the reader until it reports a complete or a bad request. A
 * complete one is converted by requestOf and handed to the ledger, and the result goes out through
 * writeReply, either as a normal answer or as a scripted fault.
 */
#include "tools/gateway/GatewayConnection.h"

#include "platform/smstext/SmsText.h"
#include "tools/gateway/GatewayLedger.h"

#include <QTcpSocket>
#include <QUrl>

namespace {

// Plus signs must become spaces before percent decoding, or an encoded plus would be lost too:
// "a+b%2Bc" gives "a b+c".
QByteArray formDecode(QByteArray value)
{
    value.replace('+', ' ');
    return QByteArray::fromPercentEncoding(value);
}

} // namespace

GatewayConnection::GatewayConnection(QTcpSocket *socket, std::shared_ptr<GatewayLedger> ledger)
    : QObject(socket), m_socket(socket), m_ledger(std::move(ledger))
{
    connect(socket, &QTcpSocket::readyRead, this, &GatewayConnection::read);
}

QList<QPair<QString, QString>> GatewayConnection::parseForm(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    // Splitting comes before decoding, so an encoded "%26" inside a value does not start a new
    // field.
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const QString name = QString::fromUtf8(formDecode(pair.left(equals)));
        const QByteArray value = equals < 0 ? QByteArray() : formDecode(pair.mid(equals + 1));
        fields.append({name, name == QLatin1String("text") ? SmsText::fromCodePage(value) : QString::fromUtf8(value)});
    }
    return fields;
}

GatewayRequest GatewayConnection::requestOf(const HttpRequestReader &reader)
{
    GatewayRequest request;
    request.method = reader.method();
    request.target = reader.target();
    // Taking the URL's path first drops any query, so "/http/auth?x=1" still gives "auth".
    request.command = QUrl(QString::fromLatin1(request.target)).path().section(QLatin1Char('/'), -1);
    request.body = reader.body();
    request.fields = parseForm(request.body);
    return request;
}

void GatewayConnection::read()
{
    // A request may arrive in several pieces; while the reader is neither bad nor complete,
    // nothing is sent and the next readyRead continues it.
    const HttpRequestReader::State state = m_reader.feed(m_socket->readAll());
    if (state == HttpRequestReader::State::Bad) {
        writeReply(m_reader.errorStatus(), m_reader.errorReason());
        m_socket->disconnectFromHost();
    } else if (state == HttpRequestReader::State::Complete) {
        // Bytes arriving after the complete request must not trigger a second answer.
        disconnect(m_socket, &QTcpSocket::readyRead, this, &GatewayConnection::read);
        respond();
    }
}

void GatewayConnection::respond()
{
    const GatewayLedger::Answer answer = m_ledger->handle(requestOf(m_reader));
    if (!answer.fault) {
        writeReply(answer.status, answer.body);
        m_socket->disconnectFromHost();
        return;
    }
    const GatewayFault &fault = *answer.fault;
    switch (fault.kind) {
    case GatewayFault::Kind::Reply:
        writeReply(200, fault.body);
        break;
    case GatewayFault::Kind::Oversized:
        writeReply(200, QByteArray(fault.size, 'x'));
        break;
    case GatewayFault::Kind::HttpStatus:
        writeReply(fault.status, HttpRequestReader::reasonPhrase(fault.status));
        break;
    case GatewayFault::Kind::HalfReply:
        // Announces 4096 bytes but sends four, so the client sees the connection close in
        // mid-body.
        writeReply(200, "OK: ", 4096);
        break;
    case GatewayFault::Kind::NoAnswer:
        // Returning here skips the disconnect below, which leaves the client waiting on an open
        // connection.
        return;
    }
    m_socket->disconnectFromHost();
}

// A negative announcedLength means the body's real size; other values go into the header as given,
// whatever the body holds.
void GatewayConnection::writeReply(int status, const QByteArray &body, qint64 announcedLength)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + HttpRequestReader::reasonPhrase(status) + "\r\n";
    head += "Content-Type: text/plain\r\n";
    head += "Content-Length: " + QByteArray::number(announcedLength < 0 ? body.size() : announcedLength) + "\r\n";
    head += "Connection: close\r\n\r\n";
    m_socket->write(head + body);
}
