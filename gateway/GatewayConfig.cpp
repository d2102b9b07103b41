#include "gateway/GatewayConfig.h"

#include "gateway/PresentText.h"
#include "shared/ConfigFileLocation.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace {


// Why the existing file a cycle on path would read cannot be opened for reading; empty
// when it can, or when it is missing.
QString openProblem(const QString &path)
{
    QFile file(ConfigFileLocation::of(path).readPath());
    if (!file.exists() || file.open(QIODevice::ReadOnly))
        return QString();
    return QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString());
}

QString notStored(const QString &path, const XmlConfigParser &parser)
{
    const QString reason = parser.errorString();
    return reason.isEmpty() ? QStringLiteral("%1 cannot be written").arg(QDir::toNativeSeparators(path)) : reason;
}

} // namespace

GatewayConfig::GatewayConfig(QString path)
    : m_path(std::move(path))
{
}

GatewayConfig GatewayConfig::ofInstallation(const QString &installDir)
{
    return GatewayConfig(InstallFile(installDir, ConfigNames::kFileName));
}

ConfigProxy GatewayConfig::readProxy(const ProxySettings &defaults) const
{
    ConfigProxy proxy;
    proxy.settings = defaults;
    if (const QString problem = openProblem(m_path); !problem.isEmpty()) {
        proxy.state = ConfigProxy::State::Unopenable;
        proxy.problem = problem;
        return proxy;
    }
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    parser.Init();
    parser.Load(m_path);
    if (parser.isUnreadable()) {
        proxy.state = ConfigProxy::State::Unusable;
        proxy.problem = parser.errorString();
        return proxy;
    }
    if (!parser.EnsureProxySection()) {
        proxy.type = QStringLiteral("No");
        proxy.settings = {false, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
        return proxy; // the read-only cycle ends unwritten
    }
    proxy.state = ConfigProxy::State::Found;
    // The defaults stay where the section holds no value; a value stored as "NULL" reads
    // back null, which stands for empty.
    ProxySettings &settings = proxy.settings;
    parser.GetProxy(proxy.type, settings.host, settings.port, settings.user, settings.password);
    settings.useProxy = proxy.type.compare(QStringLiteral("No"), Qt::CaseInsensitive) != 0;
    for (QString *text : {&settings.host, &settings.port, &settings.user, &settings.password})
        *text = presentText(*text);
    return proxy;
}

Result<GatewayAccountData> GatewayConfig::readAccount(const QString &code) const
{
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    parser.Init();
    parser.Load(m_path);
    if (parser.isUnreadable())
        return Result<GatewayAccountData>::failure(parser.errorString());
    GatewayAccountData account;
    parser.GetAccount(code, account.user, account.password, account.apiId);
    account.user = presentText(account.user);
    account.password = presentText(account.password);
    account.apiId = presentText(account.apiId);
    return Result<GatewayAccountData>::success(account);
}

Result<void> GatewayConfig::storeAccount(const QString &code, const GatewayAccountData &account) const
{
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    if (!parser.Init() || !parser.Load(m_path) || parser.isUnreadable())
        return Result<void>::failure(notStored(m_path, parser));
    const bool stored = parser.EnsurePluginTag(code) && parser.SetPluginValue(code, ConfigNames::kUserName, account.user)
                        && parser.SetPluginValue(code, ConfigNames::kPassword, account.password)
                        && parser.SetPluginValue(code, ConfigNames::kApiId, account.apiId);
    if (!stored || !parser.Close())
        return Result<void>::failure(notStored(m_path, parser));
    return Result<void>::success();
}

Result<void> GatewayConfig::storeDefaultProxy() const
{
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    if (!parser.Init() || !parser.Load(m_path) || parser.isUnreadable())
        return Result<void>::failure(notStored(m_path, parser));
    if (parser.EnsureProxySection())
        return Result<void>::success(); // the cycle ends unwritten
    if (!parser.Close())
        return Result<void>::failure(notStored(m_path, parser));
    return Result<void>::success();
}

Result<void> GatewayConfig::storeProxy(const QString &type, const ProxySettings &values) const
{
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    if (!parser.Init() || !parser.Load(m_path) || parser.isUnreadable())
        return Result<void>::failure(notStored(m_path, parser));
    parser.EnsureProxySection();
    if (!parser.SetProxy(type, values.host, values.port, values.user, values.password) || !parser.Close())
        return Result<void>::failure(notStored(m_path, parser));
    return Result<void>::success();
}

SendConfig GatewayConfig::readSendSettings(const QString &code) const
{
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    parser.Init();
    parser.Load(m_path);
    SendConfig settings;
    if (parser.isUnreadable())
        settings.problem = parser.errorString();
    settings.sender = parser.GetUserEntry();
    QString caption;
    if (parser.IsPluginConfigured(code) && parser.GetAccountCaption(code, caption))
        settings.accountCaption = caption;
    return settings;
}

void GatewayConfig::storeSender(const QString &sender) const
{
    XmlConfigParser parser(XmlConfigParser::Variant::MainProgram);
    parser.Init();
    if (parser.Load(m_path))
        parser.SetUserEntry(sender);
    parser.Close();
}
