/*
 * Turns one reading of the configuration into plain values for a dialog, and writes the sender
 * back. An empty path makes read() return its untouched defaults and storeSender() do nothing.
 */
#include "messaging/dialogs/SendConfigCycle.h"

#include "gateway/GatewayConfig.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"

const QString SendConfigCycle::kConfigurePrompt = QStringLiteral("<---- Configure SMS Carrier Now");

QString SendConfigCycle::configPath()
{
    const QString installDir = GetInstallPath();
    return installDir.isEmpty() ? QString() : InstallFile(installDir, ConfigNames::kFileName);
}

SendSettings SendConfigCycle::read(const QString &path)
{
    SendSettings settings;
    if (path.isEmpty())
        return settings;
    const SendConfig read = GatewayConfig(path).readSendSettings();
    // Loaded is set even when the file had a problem, so callers have to test unreadable as well
    // as the outcome.
    settings.outcome = SendSettings::Outcome::Loaded;
    settings.unreadable = !read.problem.isEmpty();
    settings.error = read.problem;
    settings.sender = read.sender;
    settings.carrierConfigured = read.accountConfigured();
    // Without a complete account the caption is replaced by the prompt.
    settings.carrier = settings.carrierConfigured ? read.accountCaption : kConfigurePrompt;
    return settings;
}

void SendConfigCycle::storeSender(const QString &path, const QString &sender)
{
    if (!path.isEmpty())
        GatewayConfig(path).storeSender(sender);
}
