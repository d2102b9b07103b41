#include "messaging/dialogs/SendConfigCycle.h"

#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

using ConfigNames::kPluginCode;

const QString SendConfigCycle::kConfigurePrompt = QStringLiteral("<---- Configure SMS Carrier Now");

QString SendConfigCycle::configPath()
{
    const QString installDir = GetInstallPath();
    return installDir.isEmpty() ? QString() : InstallFile(installDir, ConfigNames::kFileName);
}

SendSettings SendConfigCycle::read(const QString &path)
{
    SendSettings settings;
    XmlConfigParser parser;
    if (path.isEmpty() || !parser.Init())
        return settings;
    if (!parser.Load(path)) {
        settings.outcome = SendSettings::Outcome::NotLoaded;
        parser.Close();
        return settings;
    }
    settings.outcome = SendSettings::Outcome::Loaded;
    settings.unreadable = parser.isUnreadable();
    settings.error = parser.errorString();
    settings.sender = parser.GetUserEntry();
    QString caption;
    settings.carrierConfigured = parser.IsPluginConfigured(kPluginCode) && parser.GetAccountCaption(kPluginCode, caption);
    settings.carrier = settings.carrierConfigured ? caption : kConfigurePrompt;
    parser.Close();
    return settings;
}

void SendConfigCycle::storeSender(const QString &path, const QString &sender)
{
    XmlConfigParser parser;
    if (path.isEmpty() || !parser.Init())
        return;
    if (parser.Load(path))
        parser.SetUserEntry(sender);
    parser.Close();
}
