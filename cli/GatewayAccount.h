#pragma once

#include <QString>

// The gateway account of an installation as the gateway sees it: signed in through the
// installation's SMS component ("SMS_COMAPI.SMS", created by name as the wizard does), over
// the proxy of its Config.xml, and asked for the balance.
class GatewayAccount
{
public:
    struct Balance
    {
        QString credits; // the gateway's figure, e.g. "12.5"; empty when the check failed
        QString error;   // why the check failed; empty when it succeeded
    };

    // The account stored in the installation's Config.xml; empty values when none is.
    static void stored(const QString &installDir, QString &user, QString &password, QString &apiId);
    // Signs in with the account and asks for its balance. Runs on the calling thread,
    // beginning and ending its use of the object services.
    static Balance check(const QString &installDir, const QString &user, const QString &password,
                         const QString &apiId);
};
