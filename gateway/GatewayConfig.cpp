/*
 * Reads and stores the gateway choice, accounts, proxy, rate and sender in one configuration file,
 * keeping nothing but its path between calls. Each operation builds its own XmlConfigParser and
 * runs a cycle of Init, Load and then lookups or changes; a store ends with Close, which writes
 * the document, while a read leaves Close out and so leaves the file alone. Reads use the Plugin
 * variant, stores the Wizard variant, and the sender's store the MainProgram one. The helpers at
 * the top work on a document that is already loaded, so they can be shared between cycles.
 */
#include "gateway/GatewayConfig.h"

#include "gateway/GatewayKind.h"
#include "gateway/PresentText.h"
#include "shared/ConfigFileLocation.h"
#include "shared/ConfigNames.h"
#include "shared/ControlCharacters.h"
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
    // The file tried is the one readPath() gives for path, while the message names path itself.
    QFile file(ConfigFileLocation::of(path).readPath());
    if (!file.exists() || file.open(QIODevice::ReadOnly))
        return QString();
    return QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString());
}

QString notStored(const QString &path, const XmlConfigParser &parser)
{
    // The parser's own reason comes first; the general text covers a step that failed without
    // leaving one.
    const QString reason = parser.errorString();
    return reason.isEmpty() ? QStringLiteral("%1 cannot be written").arg(QDir::toNativeSeparators(path)) : reason;
}

// The plug-in list of the loaded document (the first, as the display names are read);
// null when there is none.
QDomElement pluginList(XmlConfigParser &parser)
{
    const QDomElement root = parser.document().documentElement();
    // FindNamed leaves its find in currentElement(), which is therefore read only after a success.
    // The null element returned otherwise can still be asked for attributes and gives empty ones.
    return parser.FindNamed(ConfigNames::kPluginList, root.childNodes()) ? parser.currentElement() : QDomElement();
}

// The gateway the loaded document names; see readGateway.
Result<QString> configuredGateway(XmlConfigParser &parser, const QString &path)
{
    // A missing list, a missing attribute and an empty attribute all read as an empty code, and so
    // all mean the default gateway.
    const QString code = pluginList(parser).attribute(ConfigNames::kGatewayAttribute);
    if (code.isEmpty())
        return Result<QString>::success(ConfigNames::kPluginCode);
    if (!GatewayKind::byCode(code))
        return Result<QString>::failure(QStringLiteral("%1 names the gateway \"%2\", which is not one of %3")
                                            .arg(QDir::toNativeSeparators(path),
                                                 ControlCharacters::escaped(code), GatewayKind::options()));
    return Result<QString>::success(code);
}

// True when the plug-in code's account holds what it needs to send: for Kannel a user and
// a password (its address and sender have defaults), for Clickatell every value.
bool accountComplete(XmlConfigParser &parser, const QString &code)
{
    // Kannel needs its own test because IsPluginConfigured asks for every value, and a Kannel
    // account may leave out those that have defaults.
    if (code != ConfigNames::kKannelCode)
        return parser.IsPluginConfigured(code);
    XmlConfigParser::TagList values;
    parser.GetTagChildren(code, values);
    KannelSettings settings = KannelSettings::fromValues(values);
    // Taken before the wipe, which changes the password that complete() looks at.
    const bool complete = settings.complete();
    settings.wipePassword();
    return complete;
}

// The plug-in list's entry for code, appended under the gateway's name when missing.
void listPlugin(QDomElement list, const GatewayKind &kind)
{
    // Only the code is compared, so an entry with another display name is left as it is and a
    // repeated store adds no second one.
    for (QDomElement entry = list.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement())
        if (entry.attribute(ConfigNames::kPluginCodeAttribute) == kind.code)
            return;
    QDomDocument document = list.ownerDocument();
    QDomElement entry = document.createElement(ConfigNames::kPluginEntry);
    entry.setAttribute(ConfigNames::kPluginCodeAttribute, kind.code);
    entry.appendChild(document.createTextNode(kind.displayName));
    // QDomElement is a handle to a shared node, so appending to this by-value copy changes the
    // parser's own document.
    list.appendChild(entry);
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
    // Set first so that the early returns for an unopenable or unusable file already carry the
    // defaults.
    proxy.settings = defaults;
    // Tried before the parser runs, so that a file that cannot be opened is told apart from one
    // whose content cannot be used; ApplyProxy fails on the first and connects directly on the
    // second.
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
    // False means the loaded document had no proxy section. Whatever is added to it here stays in
    // memory, as this cycle never calls Close.
    if (!parser.EnsureProxySection()) {
        proxy.type = QStringLiteral("No");
        // Replaces the caller's defaults: a missing section means no proxy, whatever the defaults
        // say.
        proxy.settings = {false, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
        return proxy; // the read-only cycle ends unwritten
    }
    proxy.state = ConfigProxy::State::Found;
    // The defaults stay where the section holds no value; a value stored as "NULL" reads
    // back null, which stands for empty.
    ProxySettings &settings = proxy.settings;
    parser.GetProxy(proxy.type, settings.host, settings.port, settings.user, settings.password);
    // Only "No" turns the proxy off, in any case: "no" and "NO" give false, any other type gives
    // true.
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
    // The outcome of the lookup is not tested, so a success says only that the document could be
    // used. Whether the account is filled in is for complete() to tell.
    parser.GetAccount(code, account.user, account.password, account.apiId);
    account.user = presentText(account.user);
    account.password = presentText(account.password);
    account.apiId = presentText(account.apiId);
    return Result<GatewayAccountData>::success(account);
}

Result<QString> GatewayConfig::readGateway() const
{
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    parser.Init();
    parser.Load(m_path);
    return configuredGateway(parser, m_path);
}

Result<KannelSettings> GatewayConfig::readKannel() const
{
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    parser.Init();
    parser.Load(m_path);
    if (parser.isUnreadable())
        return Result<KannelSettings>::failure(parser.errorString());
    XmlConfigParser::TagList values;
    parser.GetTagChildren(ConfigNames::kKannelCode, values);
    // The settings handed back include the password, so a caller that needs only another value
    // should wipe it, as readReportUrl does.
    return Result<KannelSettings>::success(KannelSettings::fromValues(values));
}

Result<double> GatewayConfig::readRate(const QString &code) const
{
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    parser.Init();
    parser.Load(m_path);
    if (parser.isUnreadable())
        return Result<double>::failure(parser.errorString());
    QString text;
    // A missing or blank rate is no error and reads as 0, which callers can take as "not set"
    // because a stored 0 is refused below.
    if (!parser.storedValue(code, ConfigNames::kRate, &text) || text.trimmed().isEmpty())
        return Result<double>::success(0);
    bool ok = false;
    const double rate = text.trimmed().toDouble(&ok);
    if (!ok || !(rate > 0) || rate > kMaxRate)
        return Result<double>::failure(
            QStringLiteral("%1: <%2><%3> takes a number of messages a second above 0 and up to %4, not \"%5\"")
                .arg(QDir::toNativeSeparators(m_path), code, ConfigNames::kRate)
                .arg(kMaxRate)
                .arg(ControlCharacters::escaped(text)));
    return Result<double>::success(rate);
}

QString GatewayConfig::readReportUrl(const QString &code) const
{
    if (code != ConfigNames::kKannelCode)
        return QString();
    // Not const, so that the password inside the result can be wiped before the address is
    // returned.
    Result<KannelSettings> kannel = readKannel();
    if (!kannel)
        return QString();
    kannel.value().wipePassword();
    return kannel.value().reportUrl;
}

Result<void> GatewayConfig::storeGateway(const QString &code) const
{
    // Checked before the file is loaded, so an unknown code never leads to a write.
    const std::optional<GatewayKind> kind = GatewayKind::byCode(code);
    if (!kind)
        return Result<void>::failure(QStringLiteral("\"%1\" is not a gateway's code").arg(ControlCharacters::escaped(code)));
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    // Stops at an unreadable document as well, since going on to Close would write over a file
    // whose content was not understood.
    if (!parser.Init() || !parser.Load(m_path) || parser.isUnreadable())
        return Result<void>::failure(notStored(m_path, parser));
    QDomElement list = pluginList(parser);
    if (list.isNull()) {
        list = parser.document().createElement(ConfigNames::kPluginList);
        parser.document().documentElement().appendChild(list);
    }
    // The default gateway is written only over an attribute that is already there; without one,
    // configuredGateway reads the default anyway. Going back from Kannel to the default therefore
    // changes the attribute, while storing the default in a file that never named a gateway adds
    // none.
    if (list.hasAttribute(ConfigNames::kGatewayAttribute) || code != ConfigNames::kPluginCode)
        list.setAttribute(ConfigNames::kGatewayAttribute, code);
    listPlugin(list, *kind);
    if (!parser.Close())
        return Result<void>::failure(notStored(m_path, parser));
    return Result<void>::success();
}

Result<void> GatewayConfig::storeKannel(const KannelSettings &settings) const
{
    using namespace ConfigNames;
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    if (!parser.Init() || !parser.Load(m_path) || parser.isUnreadable())
        return Result<void>::failure(notStored(m_path, parser));
    // The chain stops at the first value that cannot be set, and Close is then skipped, so a
    // half-changed account never reaches the file. The element is ensured first because the values
    // go below it. Settings not named here, such as reportUrl, are not stored.
    const bool stored = parser.EnsurePluginTag(kKannelCode) && parser.SetPluginValue(kKannelCode, kUrl, settings.url)
                        && parser.SetPluginValue(kKannelCode, kUserName, settings.user)
                        && parser.SetPluginValue(kKannelCode, kPassword, settings.password)
                        && parser.SetPluginValue(kKannelCode, kFrom, settings.from);
    if (!stored || !parser.Close())
        return Result<void>::failure(notStored(m_path, parser));
    return Result<void>::success();
}

Result<void> GatewayConfig::storeAccount(const QString &code, const GatewayAccountData &account) const
{
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    if (!parser.Init() || !parser.Load(m_path) || parser.isUnreadable())
        return Result<void>::failure(notStored(m_path, parser));
    // Works as in storeKannel, but for the plug-in named by code and with an API id in place of
    // address and sender: all three values are set or nothing is written.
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
    // True means the section was already there, so nothing has changed and an existing proxy is
    // kept. Only a section just added needs the Close below.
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
    // The result does not matter here: found or just added, there is now a section for SetProxy to
    // fill.
    parser.EnsureProxySection();
    if (!parser.SetProxy(type, values.host, values.port, values.user, values.password) || !parser.Close())
        return Result<void>::failure(notStored(m_path, parser));
    return Result<void>::success();
}

SendConfig GatewayConfig::readSendSettings() const
{
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    parser.Init();
    parser.Load(m_path);
    SendConfig settings;
    // The problem is noted without ending the read, so the sender and the caption are still looked
    // up.
    if (parser.isUnreadable())
        settings.problem = parser.errorString();
    settings.sender = parser.GetUserEntry();
    const Result<QString> code = configuredGateway(parser, m_path);
    QString caption;
    // The order counts: code.value() may be used only once code is known to hold a success. The
    // caption is set only for a known gateway with a complete account, so an empty one tells the
    // caller that sending is not set up. An unknown gateway's message is not passed on in problem.
    if (code && accountComplete(parser, code.value()) && parser.GetAccountCaption(code.value(), caption))
        settings.accountCaption = caption;
    return settings;
}

void GatewayConfig::storeSender(const QString &sender) const
{
    XmlConfigParser parser(XmlConfigParser::Variant::MainProgram);
    parser.Init();
    // The sender is set only in a document that loaded. The method returns nothing, so a caller
    // does not learn whether it was stored.
    if (parser.Load(m_path))
        parser.SetUserEntry(sender);
    parser.Close();
}
