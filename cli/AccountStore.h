#pragma once

#include <QString>

// Keeps the gateway account in the installation's Config.xml, where the plug-in reads it:
// the children UserName, Password and APIID of the element CKL, the password protected for
// the current user as the configuration wizard stores it.
class AccountStore
{
public:
    // Creates Config.xml when it is missing. False with the reason in `error` when the file
    // cannot be used or written; an unusable file is left as it was.
    static bool store(const QString &installDir, const QString &user, const QString &password,
                      const QString &apiId, QString *error);
};
