#pragma once

#include "tools/gateway/GatewayDelivery.h"
#include "tools/gateway/HandsetAssembler.h"
#include "tools/kannel/SmscMessage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// What the Kannel SMSC sink knows and decides, shared by its connections: the connection's
// credentials, how to answer, and what has arrived. Thread-safe; observers are called
// outside the lock.
class SmscSinkState
{
public:
    struct Answer
    {
        int status = 202;
        QByteArray body;
        int delayMs = 0;
        // The delivery report to make once the answer has gone: the report address the
        // message carried, its %d filled in; empty for none.
        QByteArray reportUrl;
    };

    SmscSinkState(QString user, QString password);

    // Answers one request for `target` (the path and query bearerbox asked for).
    Answer handle(const QByteArray &target);

    void setRefusing(bool refusing);
    // Reports each message that asks for reports as delivered, or as failed for the numbers
    // `failing`, as the SMS centre of a real operator (or a Kannel in front of it) does.
    void setReporting(bool reporting, const QStringList &failing);
    // The report address a message carries with its type filled in; empty when the message
    // asks for no report of that type.
    static QByteArray reportUrlOf(const SmscMessage &message, int type);
    void setReplyDelay(int milliseconds);
    QList<SmscMessage> messages() const;
    QList<GatewayDelivery> deliveries() const;
    void setMessageObserver(std::function<void(const SmscMessage &)> observer);
    void setDeliveryObserver(std::function<void(const GatewayDelivery &)> observer);

    // The query of a request target, each field decoded to its octets.
    static SmscMessage parseQuery(const QByteArray &target);
    // What the handset shows for a text message: UCS-2 as its coding says, otherwise UTF-8
    // or Latin-1 as its charset says.
    static QString textOf(const SmscMessage &message);

private:
    std::optional<GatewayDelivery> deliveryOf(const SmscMessage &message);

    const QString m_user;
    const QString m_password;
    mutable std::mutex m_mutex;
    bool m_refusing = false;
    bool m_reporting = false;
    QStringList m_failing;
    int m_delayMs = 0;
    HandsetAssembler m_handsets;
    QList<SmscMessage> m_messages;
    QList<GatewayDelivery> m_deliveries;
    std::function<void(const SmscMessage &)> m_messageObserver;
    std::function<void(const GatewayDelivery &)> m_deliveryObserver;
};
