#pragma once

#include <QString>
#include <QStringList>

// One message the sandbox gateway accepted, as a handset would show it. Picture messages
// are reported once, when their last part has arrived.
struct GatewayDelivery
{
    enum class Kind { Text, Flash, Logo, Picture };

    Kind kind = Kind::Text;
    QString user;             // the account that paid for it
    QString from;             // the sender field, empty when none was given
    QStringList recipients;   // only those the gateway accepted
    QString text;             // text messages, and the text of a picture message
    QString network;          // operator logos: "MCC MNC" decoded from the data, e.g. "410 01"
    QStringList image;        // logos and pictures: one row per line, '#' lit, '.' dark
    int delayMinutes = 0;     // deliv_time, 0 when none was given
};
