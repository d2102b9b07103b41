#include "tools/kannel/SmscSinkConnection.h"

#include "tools/kannel/SmscSinkState.h"

#include <QTcpSocket>
#include <QTimer>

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
    disconnect(m_socket, &QTcpSocket::readyRead, this, &SmscSinkConnection::read);
    if (state == HttpRequestReader::State::Bad) {
        writeReply(m_reader.errorStatus(), m_reader.errorReason());
        return;
    }
    const SmscSinkState::Answer answer = m_state->handle(m_reader.target());
    QTimer::singleShot(answer.delayMs, this, [this, answer] { writeReply(answer.status, answer.body); });
}

void SmscSinkConnection::writeReply(int status, const QByteArray &body)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    head += "Content-Type: text/plain\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    m_socket->write(head + body);
    m_socket->disconnectFromHost();
}
