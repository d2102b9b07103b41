#pragma once

#include "bitmap/Result.h"
#include "gateway/ConfigProxy.h"
#include "gateway/GatewayAccountData.h"
#include "gateway/KannelSettings.h"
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

    // The sender and the account caption of the configured gateway (see readGateway) for a
    // sending dialog; no caption while that gateway's account is incomplete or the file
    // names an unknown gateway.
    SendConfig readSendSettings() const;

    // Changes the stored sender's name where the document has a user element with a name
    // attribute (nothing is created); the document is written back in any case, as the
    // sending dialogs' cycle on Send does.
    void storeSender(const QString &sender) const;

    // The code of the plug-in messages go through: the gateway attribute of pluginlist, or
    // "CKL" where it has none (and where the file is missing or cannot be used, so that the
    // plug-in says what is wrong). A failure when it names a gateway this installation does
    // not know.
    Result<QString> readGateway() const;
    // The Kannel account below KNL; the defaults where the file holds none. A failure only
    // when the file exists and cannot be used.
    Result<KannelSettings> readKannel() const;
    // Where the gateway of code is to send delivery reports: Kannel's ReportUrl (or its
    // default); empty for a gateway that is asked for its messages' state instead, and when
    // the file cannot be used.
    QString readReportUrl(const QString &code) const;

    // The most messages a second a bulk send may go at.
    static constexpr double kMaxRate = 10000;
    // The pace of bulk sends through the plug-in code: the Rate below its element, in
    // messages a second; 0 (as fast as the gateway takes them) where there is none. A
    // failure when the value is not a number above 0 up to kMaxRate, or when the file
    // exists and cannot be used.
    Result<double> readRate(const QString &code) const;

    // Stores the account below the plug-in's element code, creating the element.
    Result<void> storeAccount(const QString &code, const GatewayAccountData &account) const;
    // Makes code (one of GatewayKind's) the plug-in messages go through, and lists it in
    // pluginlist under its name where it is not listed yet. A file that names no gateway and
    // keeps "CKL" is left as it is.
    Result<void> storeGateway(const QString &code) const;
    // Stores the Kannel account below KNL (Url, UserName, Password, From), creating the
    // element; other values there stay.
    Result<void> storeKannel(const KannelSettings &settings) const;
    // Stores the proxy section: the type ("No", "IE" or "Custom") and the host, port, user
    // and password of values (an empty one as "NULL"), creating the section when missing.
    Result<void> storeProxy(const QString &type, const ProxySettings &values) const;
    // Stores the default proxy section (type "No", every value "NULL") when the file holds
    // none; writes nothing when it holds one.
    Result<void> storeDefaultProxy() const;

private:
    QString m_path;
};
