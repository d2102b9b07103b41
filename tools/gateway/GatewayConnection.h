#pragma once

#include "tools/gateway/GatewayRequest.h"
#include "tools/gateway/HttpRequestReader.h"

#include <QObject>

#include <memory>

class GatewayLedger;
class QTcpSocket;

// One client connection of the sandbox gateway: reads one request, lets the ledger answer
// it, writes the answer (or the scripted fault) and closes. Lives as a child of its socket.
class GatewayConnection : public QObject
{
    Q_OBJECT

public:
    GatewayConnection(QTcpSocket *socket, std::shared_ptr<GatewayLedger> ledger);

    // The form fields of a POST body: UTF-8, except `text`, which is Latin-1.
    static QList<QPair<QString, QString>> parseForm(const QByteArray &body);
    // The request a complete reader holds, as the ledger is given it (no reply yet).
    static GatewayRequest requestOf(const HttpRequestReader &reader);

private:
    void read();
    void respond();
    void writeReply(int status, const QByteArray &body, qint64 announcedLength = -1);

    QTcpSocket *m_socket;
    std::shared_ptr<GatewayLedger> m_ledger;
    HttpRequestReader m_reader;
};
