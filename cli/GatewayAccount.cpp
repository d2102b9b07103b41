#include "cli/GatewayAccount.h"

#include "platform/objects/ObjectServices.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

#include <QVariant>

namespace {

const QString kComponent = QStringLiteral("SMS_COMAPI.SMS");
constexpr qint32 kDirect = 1;
constexpr qint32 kHttpProxy = 4;

struct ThreadUse
{
    ThreadUse() { ObjectServices::beginThreadUse(); }
    ~ThreadUse() { ObjectServices::endThreadUse(); }
};

QString configPath(const QString &installDir)
{
    return InstallFile(installDir, QStringLiteral("Config.xml"));
}

// The proxy of Config.xml as the component's ConfigureProxy takes it: mode, host and port.
struct Proxy
{
    qint32 mode = kDirect;
    QString host;
    QString port;
};

Proxy proxyOf(const QString &installDir)
{
    Proxy proxy;
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    if (!parser.Init() || !parser.Load(configPath(installDir)) || parser.isUnreadable() || !parser.EnsureProxySection())
        return proxy;
    QString type;
    QString user;
    QString password;
    parser.GetProxy(type, proxy.host, proxy.port, user, password);
    password.fill(QChar(0));
    if (type.compare(QLatin1String("No"), Qt::CaseInsensitive) != 0)
        proxy.mode = kHttpProxy;
    return proxy;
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
    const ThreadUse use;
    DispatchObject component;
    QString reason;
    const HResult created = ObjectServices(installDir).create(kComponent, component, nullptr, &reason);
    if (ObjectStatus::failed(created))
        return {QString(), QStringLiteral("the gateway component %1 cannot be created: %2")
                               .arg(kComponent, reason.isEmpty() ? describeStatus(created) : reason)};

    const Proxy proxy = proxyOf(installDir);
    QVariant result;
    if (proxy.mode == kHttpProxy) {
        component.call(QStringLiteral("ConfigureProxy"), {proxy.mode, proxy.host, proxy.port}, &result);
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
