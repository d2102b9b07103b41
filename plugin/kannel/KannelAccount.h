#pragma once

#include <QString>

// The Kannel account of Config.xml's KNL element: the sendsms address, the sendsms user,
// the password as the file stores it (protected), the default sender and, for a Kannel
// with several SMS centres, the one to use (empty: Kannel's routing decides).
struct KannelAccount
{
    static inline const QString kDefaultUrl = QStringLiteral("http://127.0.0.1:13013/cgi-bin/sendsms");

    QString url = kDefaultUrl;
    QString user;
    QString storedPassword;
    QString from;
    QString smsc;
};
