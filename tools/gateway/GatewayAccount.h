#pragma once

#include <QString>

// One customer account of the sandbox gateway. Credits are spent one per message part and
// recipient; a voucher adds credits.
struct GatewayAccount
{
    QString user;
    QString password;
    QString apiId;
    double balance = 0;
};
