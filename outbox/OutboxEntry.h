#pragma once

#include "outbox/PartState.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One message as the outbox holds it: what to send, to whom, and where each part stands.
struct OutboxEntry
{
    struct Part
    {
        qint64 id = 0;
        int seq = 1;                 // 1 to the message's number of parts
        PartState state = PartState::Queued;
        QString gatewayId;           // the gateway's message id, once accepted
        QString error;               // the gateway's or the report's reason, when failed
        QDateTime updated;
        int attempts = 0;            // submissions made; more than one only on an explicit resend
    };
    struct Recipient
    {
        qint64 id = 0;
        QString number;
        QString name;
        QList<Part> parts;
    };

    qint64 id = 0;
    int kind = 0;                    // 1 operator logo, 2 picture message, 3 text
    QString payload;                 // the bit string, or the text
    QString pictureText;
    QString network;                 // operator logos: "MCC MNC"
    QString sender;
    QString gateway = QStringLiteral("CKL");
    QDateTime created;
    QDateTime scheduled;             // invalid: at once
    QList<Recipient> recipients;
};
