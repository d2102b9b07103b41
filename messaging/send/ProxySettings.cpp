/*
 * Reads proxy settings from a configuration file, and returns the defaults when the path is empty
 * or the parser cannot start, load or read it.
 */
#include "messaging/send/ProxySettings.h"

#include "shared/XmlConfigParser.h"

ProxySettings ProxySettings::fromConfig(const QString &configPath)
{
    ProxySettings settings;
    if (configPath.isEmpty())
        return settings;
    XmlConfigParser parser(XmlConfigParser::Variant::MainProgram);
    if (!parser.Init() || !parser.Load(configPath) || parser.isUnreadable())
        return settings;
    parser.EnsureProxySection();
    // Preset, so that a type GetProxy leaves alone means no proxy.
    QString type = QStringLiteral("No");
    parser.GetProxy(type, settings.host, settings.port, settings.user, settings.password);
    settings.useProxy = type.compare(QStringLiteral("No"), Qt::CaseInsensitive) != 0;
    parser.Close();
    return settings;
}
