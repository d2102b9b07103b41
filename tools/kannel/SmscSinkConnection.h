#pragma once

#include "tools/gateway/HttpRequestReader.h"

#include <QObject>

#include <memory>

class QTcpSocket;
class SmscSinkState;

// One connection bearerbox opened to the SMSC sink: reads one request, lets the state
// answer it, writes the answer (after the state's delay) and closes. Lives as a child of its
// socket.
class SmscSinkConnection : public QObject
{
    Q_OBJECT

public:
    SmscSinkConnection(QTcpSocket *socket, std::shared_ptr<SmscSinkState> state);

private:
    void read();
    void writeReply(int status, const QByteArray &body);

    QTcpSocket *m_socket;
    std::shared_ptr<SmscSinkState> m_state;
    HttpRequestReader m_reader;
};
