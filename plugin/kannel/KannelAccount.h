#pragma once

#include "gateway/KannelSettings.h"

#include <QString>

// The Kannel account of Config.xml's KNL element: the sendsms address, the sendsms user,
// the password as the file stores it (protected), the default sender and, for a Kannel
// with several SMS centres, the one to use (empty: Kannel's routing decides).
struct KannelAccount
{
    QString url = KannelSettings::kDefaultUrl;
    QString user;
    QString storedPassword;
    QString from;
    QString smsc;
};
