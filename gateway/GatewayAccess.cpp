/*
 * Runs the steps of an account session on one SmsComponent object and turns its results into
 * booleans, texts and log lines. Connect has to succeed first, because the other operations return
 * at once until m_connected is set; ApplyProxy then passes on the proxy values that GatewayConfig
 * reads. Logins go through authenticate, which records the outcome in m_loggedIn, and a refused
 * step copies the component's error into the members behind the error getters. check() runs the
 * steps in order and uses this shared state to tell the kinds of failure apart.
 */
#include "gateway/GatewayAccess.h"

#include "platform/objects/ObjectServices.h"
#include "shared/ControlCharacters.h"
#include "shared/InstallPath.h"

#include <utility>

namespace {

using ProxyMode = SmsComponent::ProxyMode;

// The proxy values the wizard starts from: none, every text empty.
const ProxySettings kNoProxy{false, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};

QString configProblem(const QString &problem)
{
    return QStringLiteral("The configuration file ") + problem;
}

} // namespace

// m_config is built from m_installDir, so m_installDir must stay declared before it: members are
// initialized in the order of the class, not of this list.
CGatewayAccess::CGatewayAccess(ReasonNotice notice, Caller caller, BusyNotice busy)
    : m_notice(std::move(notice))
    , m_caller(caller)
    , m_busy(std::move(busy))
    , m_installDir(GetInstallPath())
    , m_config(GatewayConfig::ofInstallation(m_installDir))
    , m_logger(caller == Caller::Wizard ? Logger(Logger::Owner::Wizard) : Logger(QString()))
{
}

CGatewayAccess::~CGatewayAccess()
{
    // The component is released before the thread's use of the object services ends. The end is
    // called only when Connect's begin succeeded, which keeps the two paired.
    m_component.release();
    if (m_threadUseBegun)
        ObjectServices::endThreadUse();
}

bool CGatewayAccess::Connect()
{
    if (m_connected)
        return true;
    // Begun at most once: the flag survives a failed creation, so another Connect does not begin
    // again and the destructor's single end still matches.
    if (!m_threadUseBegun)
        m_threadUseBegun = ObjectServices::beginThreadUse() == ObjectStatus::Ok;
    QString error;
    const HResult status = m_component.create(m_installDir, &error);
    const QString progId = SmsComponent::progId();
    if (!ObjectStatus::failed(status)) {
        log(QStringLiteral("CKL:Clickatell GPD Initialization Successful using ProgID '%1'").arg(progId));
        m_connected = true;
        return true;
    }
    // Falls back from the component's text to the status description and then to a fixed text, so
    // the notice never gets an empty reason.
    QString reason = error.isEmpty() ? describeStatus(status) : error;
    if (reason.isEmpty())
        reason = QStringLiteral("unknown error");
    log(QStringLiteral("CKL:Error initializing Clickatell GPD using ProgID '%1'").arg(progId) +
        ControlCharacters::escaped(reason));
    if (m_notice)
        m_notice(reason);
    return false;
}

bool CGatewayAccess::ApplyProxy()
{
    if (!m_connected)
        return false;
    // Cleared so that a file problem from an earlier call is not given as the reason for this one.
    m_fileProblem.clear();
    const QString result = configureProxy();
    if (SmsComponent::succeeded(result)) {
        log(QStringLiteral("CKL:ConfiguringProxy was successful"));
        return true;
    }
    takeComponentError();
    // The component was not asked: what is wrong with the file is the reason, unless the
    // component has one of its own.
    if (m_errorText.isEmpty())
        m_errorText = m_fileProblem;
    // Comes after the fallback because logFailure takes its description from m_errorText.
    logFailure(QStringLiteral("CKL:ConfiguringProxy failed  -- Error = "), result);
    return false;
}

QString CGatewayAccess::configureProxy()
{
    const ConfigProxy proxy = m_config.readProxy(kNoProxy);
    switch (proxy.state) {
    case ConfigProxy::State::Unopenable:
        m_fileProblem = configProblem(proxy.problem);
        return QString();
    case ConfigProxy::State::Missing:
        if (m_caller == Caller::Wizard) {
            // Storing comes before the component is asked; if it fails, the empty result ends the
            // step with the file's problem as the reason.
            if (const Result<void> stored = m_config.storeDefaultProxy(); !stored) {
                m_fileProblem = configProblem(stored.message());
                return QString();
            }
        }
        break;
    case ConfigProxy::State::Unusable:
        break;
    case ConfigProxy::State::Found:
        m_proxyType = proxy.type;
        m_proxyName = proxy.settings.host;
        m_proxyPort = proxy.settings.port;
        m_proxyUser = proxy.settings.user;
        // The proxy password is read with the rest of the section, never handed on.
        break;
    }
    // Missing and Unusable carry settings without a proxy and so end up Direct, as does a section
    // of type "no", even if it names a host.
    const ProxyMode mode = proxy.settings.useProxy ? ProxyMode::HttpProxy : ProxyMode::Direct;
    return m_component.configureProxy(mode, m_proxyName, m_proxyPort);
}

QString CGatewayAccess::GetBalance(const QString &user, const QString &password, const QString &apiId)
{
    if (!m_connected)
        return QString();
    setBusy(true);
    QString balance;
    // An empty balance can mean a refused login or a missing answer; m_loggedIn, set on the way
    // through authenticate, tells which.
    if (SignIn(user, password, apiId))
        balance = m_component.queryBalance();
    setBusy(false);
    return balance;
}

bool CGatewayAccess::PayVoucher(const QString &token, const QString &user, const QString &password,
                                const QString &apiId)
{
    if (!m_connected)
        return false;
    setBusy(true);
    bool paid = false;
    // A failed login has already been logged by authenticate, so only the payment's own failure is
    // handled here.
    if (SmsComponent::succeeded(authenticate(user, password, apiId))) {
        const QString result = m_component.payToken(token);
        paid = SmsComponent::succeeded(result);
        if (paid) {
            log(QStringLiteral("CKL:Token pay successful"));
        } else {
            takeComponentError();
            logFailure(QStringLiteral("CKL:Toke pay failed  -- Error = "), result);
        }
    }
    setBusy(false);
    return paid;
}

bool CGatewayAccess::SignIn(const QString &user, const QString &password, const QString &apiId)
{
    if (!m_connected)
        return false;
    m_component.setCredentials(apiId, user, password);
    return SmsComponent::succeeded(authenticate(user, password, apiId));
}

QString CGatewayAccess::QueryMessage(const QString &messageId)
{
    if (!m_connected)
        return QString();
    const QString status = m_component.queryMessage(messageId);
    if (status.isEmpty()) {
        takeComponentError();
        logFailure(QStringLiteral("CKL:Message status query failed  -- Error = "), status);
    }
    return status;
}

CGatewayAccess::Check CGatewayAccess::check(const GatewayAccountData &account)
{
    Check outcome;
    if (!Connect())
        return outcome;
    // Each stage is set before the step it stands for, so an early return already carries the
    // right one; a failed Connect leaves the initial NotConnected.
    outcome.stage = Check::Stage::ProxyFailed;
    if (!ApplyProxy()) {
        outcome.reason = m_errorText;
        return outcome;
    }
    // Reset so that the flag speaks for this check's login and not for an earlier one on the same
    // object.
    m_loggedIn = false;
    outcome.balance = GetBalance(account.user, account.password, account.apiId);
    outcome.reason = m_errorText;
    if (!outcome.balance.isEmpty()) {
        outcome.stage = Check::Stage::Checked;
    } else if (m_loggedIn) {
        // The component's reason is read here only; the error text stays the login's.
        outcome.stage = Check::Stage::NoBalance;
        outcome.reason = m_component.lastErrorText();
    } else {
        // The number was taken by the failed authenticate and tells a refusal by the gateway from
        // a login that got no usable answer.
        outcome.stage = SmsComponent::isGatewayAnswer(m_lastErrorNumber) ? Check::Stage::Refused
                                                                         : Check::Stage::Unreachable;
    }
    return outcome;
}

QString CGatewayAccess::authenticate(const QString &user, const QString &password, const QString &apiId)
{
    // The component takes the API id first, while the methods here take it last. All three are
    // QString, so a mix-up would still compile.
    const QString result = m_component.authenticate(apiId, user, password);
    m_loggedIn = SmsComponent::succeeded(result);
    if (m_loggedIn) {
        log(QStringLiteral("CKL:Authentication successful"));
    } else {
        takeComponentError();
        logFailure(QStringLiteral("CKL:Authentication failed  -- Error = "), result);
    }
    return result;
}

// Keeps a copy of the component's error for the getters. A later success does not clear it, so the
// values are meaningful only after a failure.
void CGatewayAccess::takeComponentError()
{
    m_lastErrorNumber = m_component.lastErrorNumber();
    m_errorNumber = QString::number(m_lastErrorNumber);
    m_errorText = m_component.lastErrorText();
}

// Logs m_errorText and m_errorNumber as they stand, so takeComponentError has to run first.
void CGatewayAccess::logFailure(const QString &what, const QString &result)
{
    log(what + ControlCharacters::escaped(result) + QStringLiteral("Error Description : ") +
        ControlCharacters::escaped(m_errorText) + QStringLiteral("Error No : ") + m_errorNumber);
}

void CGatewayAccess::setBusy(bool busy)
{
    // The notice is optional, and calling an empty std::function would throw.
    if (m_busy)
        m_busy(busy);
}

void CGatewayAccess::log(const QString &line)
{
    // Kept for either caller, so logText() also answers for the command line, where nothing is
    // logged.
    m_logText = line;
    m_logger.WriteLine(line, 0);
}
