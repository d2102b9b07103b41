/*
 * Serves one HTTP request per socket. Incoming bytes go to the reader until it has a whole request
 * or rejects it; the shared state then turns the target into an answer, and a timer writes it
 * after the chosen delay. Only after that is the report address called, on a separate outgoing
 * socket, so the sender is answered before it hears about delivery.
 */
#include "tools/kannel/SmscSinkConnection.h"

#include "tools/kannel/SmscSinkState.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 202: return "Accepted";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 431: return "Request Header Fields Too Large";
    default: return "Error";
    }
}

// Calls a report address with GET on this thread, answer unread; the socket goes when the
// far end closes or after five seconds.
void callReportUrl(const QByteArray &reportUrl, QObject *parent)
{
    const QUrl url(QString::fromLatin1(reportUrl));
    auto *socket = new QTcpSocket(parent);
    QObject::connect(socket, &QTcpSocket::connected, socket, [socket, url] {
        socket->write("GET " + url.path(QUrl::FullyEncoded).toLatin1() + '?' + url.query(QUrl::FullyEncoded).toLatin1()
                      + " HTTP/1.1\r\nHost: " + url.host().toLatin1() + "\r\nConnection: close\r\n\r\n");
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    QTimer::singleShot(5000, socket, &QObject::deleteLater);
    // A URL without a port gives 80 here.
    socket->connectToHost(url.host(), quint16(url.port(80)));
}

} // namespace

SmscSinkConnection::SmscSinkConnection(QTcpSocket *socket, std::shared_ptr<SmscSinkState> state)
    : QObject(socket), m_socket(socket), m_state(std::move(state))
{
    connect(socket, &QTcpSocket::readyRead, this, &SmscSinkConnection::read);
}

void SmscSinkConnection::read()
{
    const HttpRequestReader::State state = m_reader.feed(m_socket->readAll());
    if (state == HttpRequestReader::State::NeedMore)
        return;
    // One answer per connection: bytes arriving later, even during the delay, must not start a
    // second one.
    disconnect(m_socket, &QTcpSocket::readyRead, this, &SmscSinkConnection::read);
    if (state == HttpRequestReader::State::Bad) {
        writeReply(m_reader.errorStatus(), m_reader.errorReason());
        return;
    }
    const SmscSinkState::Answer answer = m_state->handle(m_reader.target());
    // With `this` as context, the timer does nothing if the socket, and this child with it, is
    // deleted during the delay.
    QTimer::singleShot(answer.delayMs, this, [this, answer] {
        writeReply(answer.status, answer.body);
        if (!answer.reportUrl.isEmpty())
            callReportUrl(answer.reportUrl, m_socket->parent());
    });
}

void SmscSinkConnection::writeReply(int status, const QByteArray &body)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    head += "Content-Type: text/plain\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    m_socket->write(head + body);
    // Qt closes the socket only once the pending bytes are written, so the answer is not cut off.
    m_socket->disconnectFromHost();
}
