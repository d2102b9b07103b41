#pragma once

#include "tools/gateway/GatewayDelivery.h"
#include "tools/kannel/SmscMessage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LoopbackServerThread;
class SmscSinkState;

// The far end of a Kannel HTTP SMSC connection ("smsc = http", "system-type = kannel") on
// 127.0.0.1: what an operator's SMS centre is to a real Kannel. It takes each message
// bearerbox sends (GET <url>?username=..&password=..&to=..&text=..&udh=..&coding=..),
// checks the connection's user and password, records it and answers "202 Sent.". Binary
// messages are also put together as a handset shows them (logos at once, picture messages
// once their last part has come), and text messages as their text. Every member is
// thread-safe; the server runs on a thread of its own.
class KannelSmscSink
{
public:
    // How the sink answers, to try Kannel's handling of a centre that misbehaves.
    enum class Mode { Accept, Refuse };

    KannelSmscSink(const QString &user, const QString &password);
    ~KannelSmscSink();
    KannelSmscSink(const KannelSmscSink &) = delete;
    KannelSmscSink &operator=(const KannelSmscSink &) = delete;

    // Listens on 127.0.0.1 at `port` (0: any free one); false with the reason in `error`.
    bool listen(quint16 port, QString *error);
    quint16 port() const;
    // "http://127.0.0.1:<port>/": the send-url to give bearerbox.
    QString url() const;
    // The connection's password, as the configuration gives it to bearerbox.
    QString password() const { return m_password; }

    void setMode(Mode mode);
    // Answers each message that asks for delivery reports with one, as an operator's SMS
    // centre (or a Kannel in front of it) does: it calls the report address the message
    // carries, as delivered, or as failed for the numbers in `failing`.
    void setDeliveryReports(bool reporting, const QStringList &failing = {});
    // Holds each answer back this long, as a slow centre does.
    void setReplyDelay(int milliseconds);

    // Every message accepted so far, in arrival order.
    QList<SmscMessage> messages() const;
    // Every message as the handset shows it, once whole.
    QList<GatewayDelivery> deliveries() const;
    // Called on the server thread for each message accepted and each delivery made whole.
    void setMessageObserver(std::function<void(const SmscMessage &)> observer);
    void setDeliveryObserver(std::function<void(const GatewayDelivery &)> observer);

private:
    const QString m_password;
    std::shared_ptr<SmscSinkState> m_state;
    std::unique_ptr<LoopbackServerThread> m_server;
};
