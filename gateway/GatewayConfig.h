#pragma once

#include "bitmap/Result.h"
#include "gateway/ConfigProxy.h"
#include "gateway/GatewayAccountData.h"
#include "gateway/SendConfig.h"

#include <QString>

// The typed cycles on one Config.xml that the gateway's users run: each read or store is
// one whole cycle of the configuration reader, opened and closed inside the call.
//
// A read opens the file for reading only and never writes it, whatever it finds. A store
// opens it as the configuration wizard does (it must be writable; a missing file is
// created), changes what it stores and writes the document back; an existing file that
// cannot be used is never overwritten.
class GatewayConfig
{
public:
    explicit GatewayConfig(QString path);
    // Config.xml of the installation directory.
    static GatewayConfig ofInstallation(const QString &installDir);

    QString path() const { return m_path; }

    // The proxy section over the given defaults; see ConfigProxy for each state.
    ConfigProxy readProxy(const ProxySettings &defaults = ProxySettings()) const;
    // The account below the plug-in's element code; empty values where there is none (the
    // values after the first missing one stay empty). A failure only when the file exists
    // and cannot be used.
    Result<GatewayAccountData> readAccount(const QString &code) const;

    // The sender and the account caption of the plug-in code for a sending dialog.
    SendConfig readSendSettings(const QString &code) const;

    // Changes the stored sender's name where the document has a user element with a name
    // attribute (nothing is created); the document is written back in any case, as the
    // sending dialogs' cycle on Send does.
    void storeSender(const QString &sender) const;
    // Stores the account below the plug-in's element code, creating the element.
    Result<void> storeAccount(const QString &code, const GatewayAccountData &account) const;
    // Stores the proxy section: the type ("No", "IE" or "Custom") and the host, port, user
    // and password of values (an empty one as "NULL"), creating the section when missing.
    Result<void> storeProxy(const QString &type, const ProxySettings &values) const;
    // Stores the default proxy section (type "No", every value "NULL") when the file holds
    // none; writes nothing when it holds one.
    Result<void> storeDefaultProxy() const;

private:
    QString m_path;
};
