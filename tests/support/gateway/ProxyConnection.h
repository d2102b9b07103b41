#pragma once

#include "tools/gateway/HttpRequestReader.h"

#include <QObject>

#include <functional>

class QTcpSocket;

// One client connection of the forward proxy: reads one absolute-form request, reports its
// target, forwards it in origin form to the loopback server it names and relays every byte
// of the answer until the server closes. Lives as a child of the client socket.
class ProxyConnection : public QObject
{
    Q_OBJECT

public:
    ProxyConnection(QTcpSocket *client, std::function<void(const QByteArray &)> onTarget);

private:
    void read();
    void forward();
    void refuse(int status, const QByteArray &reason);

    QTcpSocket *m_client;
    QTcpSocket *m_origin = nullptr;
    std::function<void(const QByteArray &)> m_onTarget;
    HttpRequestReader m_reader;
};
