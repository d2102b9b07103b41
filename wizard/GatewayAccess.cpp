/*
 * Drives the component by member name and turns its replies into a success test, a log line and a
 * stored error. A call that fails becomes an empty string, which succeeded() rejects, so failed
 * calls and refusals take the same path. After a refusal takeComponentError() has to run before
 * logFailure(), because the log line is built from the stored error. Connect() must succeed first:
 * the other steps return at once while m_connected is false.
 */
#include "wizard/GatewayAccess.h"

#include "platform/objects/ObjectServices.h"
#include "shared/ConfigNames.h"
#include "shared/ControlCharacters.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

const QString kComponentProgId = QStringLiteral("SMS_COMAPI.SMS");

// The component's proxy modes.
constexpr qint32 kDirect = 1;
constexpr qint32 kHttpProxy = 4;

// The wait cursor for as long as the object lives (when there is a window system).
class WaitCursor
{
public:
    // qGuiApp is tested once and the answer remembered, so the destructor restores only a cursor
    // that this object has set.
    WaitCursor()
        : m_shown(qGuiApp != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_shown;
};

} // namespace

// m_configPath is built from m_installDir, which the class declares earlier and which is therefore
// initialised earlier.
CGatewayAccess::CGatewayAccess(ReasonNotice notice)
    : m_notice(std::move(notice))
    , m_installDir(GetInstallPath())
    , m_configPath(InstallFile(m_installDir, ConfigNames::kFileName))
    , m_logger(Logger::Owner::Wizard)
{
}

CGatewayAccess::~CGatewayAccess()
{
    // The component must be released while thread use still lasts; left to the member's own
    // destruction, it would go only after endThreadUse().
    m_component = DispatchObject();
    if (m_threadUseBegun)
        ObjectServices::endThreadUse();
}

bool CGatewayAccess::Connect()
{
    if (m_connected)
        return true;
    // Remembered apart from m_connected, so that a retry after a failed create() does not begin
    // thread use a second time and the destructor ends it once.
    if (!m_threadUseBegun)
        m_threadUseBegun = ObjectServices::beginThreadUse() == ObjectStatus::Ok;
    QString error;
    const HResult status = ObjectServices(m_installDir).create(kComponentProgId, m_component, nullptr, &error);
    if (!ObjectStatus::failed(status)) {
        log(QStringLiteral("CKL:Clickatell GPD Initialization Successful using ProgID 'SMS_COMAPI.SMS'"));
        m_connected = true;
        return true;
    }
    QString reason = error.isEmpty() ? describeStatus(status) : error;
    if (reason.isEmpty())
        reason = QStringLiteral("unknown error");
    log(QStringLiteral("CKL:Error initializing Clickatell GPD using ProgID 'SMS_COMAPI.SMS'") +
        ControlCharacters::escaped(reason));
    if (m_notice)
        m_notice(reason);
    return false;
}

bool CGatewayAccess::ApplyProxy()
{
    if (!m_connected)
        return false;
    bool configRead = false;
    const QString result = configureProxy(&configRead);
    if (succeeded(result)) {
        log(QStringLiteral("CKL:ConfiguringProxy was successful"));
        return true;
    }
    // This comes first because it overwrites m_errorText. When Config.xml was not read, only the
    // text is replaced afterwards and the number stays the component's.
    takeComponentError();
    if (!configRead)
        m_errorText = QStringLiteral("The configuration file %1 cannot be read").arg(m_configPath);
    logFailure(QStringLiteral("CKL:ConfiguringProxy failed  -- Error = "), result);
    return false;
}

// An empty result can mean that the file was not read or that the call failed; configRead, set
// before the call, tells the two apart.
QString CGatewayAccess::configureProxy(bool *configRead)
{
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    if (!parser.Init())
        return QString();
    QString result;
    if (parser.Load(m_configPath) && !parser.isUnreadable()) {
        *configRead = true;
        qint32 mode = kDirect;
        if (parser.EnsureProxySection()) {
            QString password; // read with the rest of the section, never handed on
            parser.GetProxy(m_proxyType, m_proxyName, m_proxyPort, m_proxyUser, password);
            password.fill(QChar(0));
            if (m_proxyType.compare(QLatin1String("No"), Qt::CaseInsensitive) != 0)
                mode = kHttpProxy;
        }
        result = callComponent(QStringLiteral("ConfigureProxy"), {mode, m_proxyName, m_proxyPort});
    }
    parser.Close();
    return result;
}

QString CGatewayAccess::GetBalance(const QString &user, const QString &password, const QString &apiId)
{
    if (!m_connected)
        return QString();
    // Lives to the end of the method, so it covers both the login and the query.
    const WaitCursor wait;
    m_component.setProperty(QStringLiteral("AuthApiId"), apiId);
    m_component.setProperty(QStringLiteral("AuthPassword"), password);
    m_component.setProperty(QStringLiteral("AuthUser"), user);
    const QString result = authenticate(user, password, apiId);
    if (!succeeded(result))
        return QString();
    // The reply is the balance text itself, so it is not put through succeeded(); a failed call
    // gives the empty string.
    return callComponent(QStringLiteral("QueryBalance"), {});
}

bool CGatewayAccess::PayVoucher(const QString &token, const QString &user, const QString &password,
                                const QString &apiId)
{
    if (!m_connected)
        return false;
    const WaitCursor wait;
    // authenticate() has already stored and logged the error of a refusal, so nothing is added
    // here.
    if (!succeeded(authenticate(user, password, apiId)))
        return false;
    const QString result = callComponent(QStringLiteral("PayToken"), {token});
    if (succeeded(result)) {
        log(QStringLiteral("CKL:Token pay successful"));
        return true;
    }
    takeComponentError();
    logFailure(QStringLiteral("CKL:Toke pay failed  -- Error = "), result);
    return false;
}

QString CGatewayAccess::authenticate(const QString &user, const QString &password, const QString &apiId)
{
    // The component takes the API id first, unlike this method's own parameters.
    const QString result = callComponent(QStringLiteral("Authenticate"), {apiId, user, password, false});
    if (succeeded(result)) {
        log(QStringLiteral("CKL:Authentication successful"));
    } else {
        takeComponentError();
        logFailure(QStringLiteral("CKL:Authentication failed  -- Error = "), result);
    }
    return result;
}

QString CGatewayAccess::callComponent(const QString &member, const QVariantList &args)
{
    QVariant result;
    if (ObjectStatus::failed(m_component.call(member, args, &result)))
        return QString();
    return result.toString();
}

void CGatewayAccess::takeComponentError()
{
    // When a property yields nothing, the invalid QVariant converts to the number 0 and an empty
    // text, so no older error is left standing.
    QVariant number;
    QVariant text;
    m_component.getProperty(QStringLiteral("LastErrorNumber"), number);
    m_component.getProperty(QStringLiteral("LastErrorText"), text);
    m_errorNumber = QString::number(number.toInt());
    m_errorText = text.toString();
}

void CGatewayAccess::logFailure(const QString &what, const QString &result)
{
    log(what + ControlCharacters::escaped(result) + QStringLiteral("Error Description : ") +
        ControlCharacters::escaped(m_errorText) + QStringLiteral("Error No : ") + m_errorNumber);
}

bool CGatewayAccess::succeeded(const QString &result)
{
    // left(2) of a shorter text is the text itself, so "" and "O" fail while "ok" and "OK: 5"
    // pass.
    return result.left(2).compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
}

void CGatewayAccess::log(const QString &line)
{
    m_logText = line;
    m_logger.WriteLine(line, 0);
}
