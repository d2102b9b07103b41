/*
 * Wraps a client socket in a FloodConnection, which becomes that socket's child and so goes with
 * it.
 */
#include "tests/support/gateway/FloodingServer.h"

#include "tests/support/gateway/FloodConnection.h"
#include "tools/gateway/LoopbackServerThread.h"

FloodingServer::FloodingServer(Flood flood, Pace pace)
    : m_server(std::make_unique<LoopbackServerThread>(
          [flood, pace](QTcpSocket *client) { new FloodConnection(client, flood, pace); }))
{
}

// Defined here because unique_ptr needs the complete LoopbackServerThread to delete it.
FloodingServer::~FloodingServer() = default;

bool FloodingServer::listen()
{
    return m_server->listen(0, nullptr);
}

QString FloodingServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
}
