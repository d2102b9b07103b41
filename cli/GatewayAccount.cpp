#include "cli/GatewayAccount.h"

#include "gateway/ObjectServicesUse.h"
#include "gateway/ProxySettings.h"
#include "platform/objects/ObjectServices.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

#include <QVariant>

namespace {

const QString kComponent = QStringLiteral("SMS_COMAPI.SMS");
constexpr qint32 kHttpProxy = 4;

QString configPath(const QString &installDir)
{
    return InstallFile(installDir, ConfigNames::kFileName);
}

QString lastError(DispatchObject &component, const QString &fallback)
{
    QVariant text;
    component.getProperty(QStringLiteral("LastErrorText"), text);
    return text.toString().isEmpty() ? fallback : text.toString();
}

} // namespace

void GatewayAccount::stored(const QString &installDir, QString &user, QString &password, QString &apiId)
{
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    if (parser.Init() && parser.Load(configPath(installDir)) && !parser.isUnreadable())
        parser.GetAccount(user, password, apiId);
}

GatewayAccount::Balance GatewayAccount::check(const QString &installDir, const QString &user, const QString &password,
                                              const QString &apiId)
{
    const ObjectServicesUse use;
    DispatchObject component;
    QString reason;
    const HResult created = ObjectServices(installDir).create(kComponent, component, nullptr, &reason);
    if (ObjectStatus::failed(created))
        return {QString(), QStringLiteral("the gateway component %1 cannot be created: %2")
                               .arg(kComponent, reason.isEmpty() ? describeStatus(created) : reason)};

    const ProxySettings proxy = ProxySettings::fromConfig(configPath(installDir));
    QVariant result;
    if (proxy.useProxy) {
        component.call(QStringLiteral("ConfigureProxy"), {kHttpProxy, proxy.host, proxy.port}, &result);
        if (!result.toString().startsWith(QLatin1String("OK")))
            return {QString(), QStringLiteral("the proxy %1:%2 cannot be used: %3")
                                   .arg(proxy.host, proxy.port, lastError(component, result.toString()))};
    }
    HResult status = component.call(QStringLiteral("Authenticate"), {apiId, user, password, false}, &result);
    if (ObjectStatus::failed(status) || !result.toString().startsWith(QLatin1String("OK")))
        return {QString(), QStringLiteral("the gateway refused the account %1: %2")
                               .arg(user, lastError(component, describeStatus(status)))};
    status = component.call(QStringLiteral("QueryBalance"), {}, &result);
    if (ObjectStatus::failed(status) || result.toString().isEmpty())
        return {QString(), QStringLiteral("the gateway gave no balance: %1").arg(lastError(component, describeStatus(status)))};
    return {result.toString(), QString()};
}
