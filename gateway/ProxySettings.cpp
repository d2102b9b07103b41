/*
 * Reads the proxy settings from a configuration file, stores a default section when none exists,
 * and returns what was read.
 */
#include "gateway/ProxySettings.h"

#include "gateway/GatewayConfig.h"

ProxySettings ProxySettings::fromConfig(const QString &configPath)
{
    if (configPath.isEmpty())
        return ProxySettings();
    const GatewayConfig config(configPath);
    const ConfigProxy proxy = config.readProxy();
    if (proxy.state == ConfigProxy::State::Missing)
        config.storeDefaultProxy();
    return proxy.settings;
}
