/*
 * Collects a client's request until the blank line that ends its head, then sends an opening and
 * repeats one piece without end. The constructor picks both texts from the flood kind; start()
 * picks the pace, either pump() driven by bytesWritten or a timer.
 */
#include "tests/support/gateway/FloodConnection.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// The fast flood keeps about this much queued on the connection.
constexpr qint64 kQueued = 256 * 1024;
constexpr int kTickMs = 10;

} // namespace

FloodConnection::FloodConnection(QTcpSocket *client, FloodingServer::Flood flood, FloodingServer::Pace pace)
    : QObject(client), m_client(client), m_pace(pace)
{
    switch (flood) {
    case FloodingServer::Flood::Headers:
        m_opening = "HTTP/1.1 200 OK\r\n";
        m_piece = "X-Flood: aaaaaaaaaaaaaaaaaaaa\r\n";
        break;
    case FloodingServer::Flood::HeaderLine:
        m_opening = "HTTP/1.1 200 OK\r\nX-Flood: ";
        m_piece = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
        break;
    case FloodingServer::Flood::Chunks:
        m_opening = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        m_piece = "1\r\na\r\n";
        break;
    }
    connect(client, &QTcpSocket::readyRead, this, &FloodConnection::read);
}

void FloodConnection::read()
{
    // Kept across reads because the blank line may arrive split between two of them.
    m_request += m_client->readAll();
    if (!m_started && m_request.contains("\r\n\r\n"))
        start();
    // Once the reply has started, further input is read and dropped, so it cannot pile up.
    if (m_started)
        m_request.clear();
}

void FloodConnection::start()
{
    m_started = true;
    m_client->write(m_opening);
    if (m_pace == FloodingServer::Pace::Fast) {
        connect(m_client, &QTcpSocket::bytesWritten, this, &FloodConnection::pump);
        pump();
        return;
    }
    m_ticks = new QTimer(this);
    connect(m_ticks, &QTimer::timeout, this, [this] { m_client->write(m_piece); });
    m_ticks->start(kTickMs);
}

void FloodConnection::pump()
{
    if (m_client->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray batch;
    // Whole pieces only: the 6-byte chunk piece is repeated 2731 times, giving 16386 bytes.
    while (batch.size() < 16 * 1024)
        batch += m_piece;
    while (m_client->bytesToWrite() < kQueued)
        m_client->write(batch);
}
