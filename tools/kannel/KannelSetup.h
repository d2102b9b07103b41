#pragma once

#include <QList>
#include <QPair>
#include <QString>

// What a private Kannel (one bearerbox, one smsbox, one HTTP SMSC connection) is set up
// with: its folder for the configuration and logs, its ports on 127.0.0.1, the centre it
// hands messages to and the users its sendsms interface accepts.
struct KannelSetup
{
    QString folder;
    quint16 adminPort = 0;
    quint16 smsboxPort = 0;
    quint16 sendsmsPort = 0;
    quint16 smscPort = 0;            // where the HTTP SMSC connection takes messages from the centre
    QString adminPassword;
    QString smscUrl;                 // the centre's send-url
    QString smscUser;
    QString smscPassword;
    QList<QPair<QString, QString>> sendsmsUsers; // user name and password
};
