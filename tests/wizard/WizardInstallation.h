#pragma once

#include "tests/plugin/PluginInstallation.h"

#include <QString>
#include <QStringList>

// A temporary installation for the wizard's tests: the plug-in tests' installation (the
// staged SMS component, registered as the installation path) with the wizard's own log
// file switched on, and readers for what the wizard stored.
class WizardInstallation : public PluginInstallation
{
public:
    struct Proxy
    {
        QString type, name, port, user, password;
    };
    struct Account
    {
        QString user, password, apiId;
    };

    WizardInstallation();

    // The messages of the wizard's log lines so far.
    QStringList wizardLog() const;
    QByteArray configBytes() const;
    bool configExists() const;
    void removeConfig() const;
    // The proxy section and account as the main program reads them (passwords in clear).
    Proxy storedProxy() const;
    Account storedAccount() const;
    // The raw text of the element called name, as it stands in Config.xml.
    QString rawText(const QString &name) const;
    // A Config.xml with the given proxy section (no proxy section when type is null).
    void writeProxy(const Proxy &proxy) const;
    // Config.xml holding bytes that do not parse.
    void writeUnreadableConfig() const;

private:
    QString wizardLogPath() const;
};
