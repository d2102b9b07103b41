#pragma once

#include "tests/support/gateway/FloodingServer.h"

#include <QByteArray>
#include <QObject>

class QTcpSocket;
class QTimer;

// One client connection of the flooding server: once the request's head has come, writes
// the opening of a reply and then its endless part, as fast as the connection drains or one
// piece per tick. Lives as a child of the client socket.
class FloodConnection : public QObject
{
    Q_OBJECT

public:
    FloodConnection(QTcpSocket *client, FloodingServer::Flood flood, FloodingServer::Pace pace);

private:
    void read();
    void start();
    void pump();

    QTcpSocket *m_client;
    FloodingServer::Pace m_pace;
    QByteArray m_opening;
    QByteArray m_piece;
    QByteArray m_request;
    bool m_started = false;
    QTimer *m_ticks = nullptr;
};
