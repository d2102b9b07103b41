/*
 * Reads one request, checks its target and replays it to the loopback server over a second socket,
 * copying the answer back as it comes. read() feeds the parser until it reports an end state, then
 * calls refuse() or forward(). The origin socket is a child of this object, which is itself a
 * child of the client socket.
 */
#include "tests/support/gateway/ProxyConnection.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

ProxyConnection::ProxyConnection(QTcpSocket *client, std::function<void(const QByteArray &)> onTarget)
    : QObject(client), m_client(client), m_onTarget(std::move(onTarget))
{
    connect(client, &QTcpSocket::readyRead, this, &ProxyConnection::read);
}

void ProxyConnection::read()
{
    const HttpRequestReader::State state = m_reader.feed(m_client->readAll());
    if (state == HttpRequestReader::State::Bad) {
        refuse(m_reader.errorStatus(), m_reader.errorReason());
    } else if (state == HttpRequestReader::State::Complete) {
        // Only one request is served per connection; later bytes must not reach the finished
        // reader or forward a second time.
        disconnect(m_client, &QTcpSocket::readyRead, this, &ProxyConnection::read);
        forward();
    }
}

void ProxyConnection::forward()
{
    // Reported before any check, so refused targets are recorded too.
    m_onTarget(m_reader.target());
    if (m_reader.method() == "CONNECT")
        return refuse(405, "Method Not Allowed");
    const QUrl url(QString::fromLatin1(m_reader.target()));
    const QHostAddress host(url.host());
    // Only a literal address passes: "localhost" does not parse as a QHostAddress and gets 403.
    // The port must be written out, since port() gives -1 without one.
    if (url.scheme() != QLatin1String("http") || !host.isLoopback() || url.port() <= 0)
        return refuse(403, "Forbidden");

    QByteArray request = m_reader.method() + ' ' + url.path(QUrl::FullyEncoded).toLatin1();
    if (url.hasQuery())
        request += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    request += " HTTP/1.1\r\n";
    for (const auto &[name, value] : m_reader.headers()) {
        const QByteArray lower = name.toLower();
        if (!lower.startsWith("proxy-") && lower != "connection" && lower != "keep-alive")
            request += name + ": " + value + "\r\n";
    }
    // Asks the server to close after its answer, as that close is what ends the client's
    // connection below.
    request += "Connection: close\r\n\r\n" + m_reader.body();

    m_origin = new QTcpSocket(this);
    connect(m_origin, &QTcpSocket::connected, this, [this, request] { m_origin->write(request); });
    connect(m_origin, &QTcpSocket::readyRead, this, [this] { m_client->write(m_origin->readAll()); });
    connect(m_origin, &QTcpSocket::disconnected, this, [this] {
        m_client->write(m_origin->readAll());
        m_client->disconnectFromHost();
    });
    // The server closing is the normal end and is left to the disconnected handler.
    connect(m_origin, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            refuse(502, "Bad Gateway");
    });
    connect(m_client, &QTcpSocket::disconnected, m_origin, [this] { m_origin->abort(); });
    m_origin->connectToHost(host, quint16(url.port()));
}

void ProxyConnection::refuse(int status, const QByteArray &reason)
{
    m_client->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                    + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    m_client->disconnectFromHost();
}
