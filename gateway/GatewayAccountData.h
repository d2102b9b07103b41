#pragma once

#include <QString>

// A gateway account as Config.xml keeps it below its plug-in's element; the password in
// the clear (the file holds it protected).
struct GatewayAccountData
{
    QString user;
    QString password;
    QString apiId;

    bool complete() const { return !user.isEmpty() && !password.isEmpty() && !apiId.isEmpty(); }
    // Overwrites the clear password before the value goes.
    void wipePassword() { password.fill(QChar(0)); }
};
