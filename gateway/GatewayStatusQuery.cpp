/*
 * Answers status questions over one gateway session that is opened on the first of them.
 * m_openFailure carries the state between calls: unset before the first question, empty once
 * signed in, otherwise the reason that every later question gets back without another attempt. A
 * failed query is then sorted by the component's error number into one that concerns this message
 * and one that ends the run.
 */
#include "gateway/GatewayStatusQuery.h"

#include "gateway/GatewayAccess.h"
#include "gateway/GatewayConfig.h"
#include "gateway/SmsComponent.h"
#include "platform/smsapi/SmsErrors.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"

namespace {

using Kind = GatewayStatusQuery::Answer::Kind;

// Whether a failure of the component means that no question can be answered for now,
// rather than that this one was not.
bool endsTheRun(qint32 errorNumber)
{
    // The numbers listed concern the way to the gateway, not the message asked about, so the next
    // id would fail likewise. Any other number lets the caller go on with its next message.
    switch (errorNumber) {
    case SmsErrors::kConnectFailed:
    case SmsErrors::kTimedOut:
    case SmsErrors::kTlsFailed:
    case SmsErrors::kHttpStatus:
    case SmsErrors::kAddressRefused:
    case SmsErrors::kProxyFailed:
        return true;
    default:
        return false;
    }
}

} // namespace

GatewayStatusQuery::GatewayStatusQuery() = default;

GatewayStatusQuery::~GatewayStatusQuery() = default;

GatewayStatusQuery::Answer GatewayStatusQuery::ask(const QString &messageId)
{
    if (!m_openFailure)
        m_openFailure = open();
    if (!m_openFailure->isEmpty())
        return {Kind::Unreachable, QString(), *m_openFailure};
    const QString status = m_access->QueryMessage(messageId);
    if (!status.isEmpty())
        return {Kind::Status, status, QString()};
    // An empty status is the sign of failure; the component is then asked for the reason and the
    // number behind it.
    const QString reason = m_access->GetErrorText();
    return {endsTheRun(m_access->lastErrorNumber()) ? Kind::Unreachable : Kind::NotAnswered, QString(), reason};
}

QString GatewayStatusQuery::open()
{
    QString notice;
    m_access = std::make_unique<CGatewayAccess>([&notice](const QString &reason) { notice = reason; },
                                                CGatewayAccess::Caller::CommandLine);
    if (!m_access->Connect())
        return QStringLiteral("the gateway component %1 cannot be created: %2").arg(SmsComponent::progId(), notice);
    if (!m_access->canQueryMessages())
        return QStringLiteral("the gateway component %1 cannot ask for a message's status").arg(SmsComponent::progId());
    // The proxy is applied before SignIn so that signing in already goes through it.
    if (!m_access->ApplyProxy())
        return QStringLiteral("the proxy settings cannot be used: ") + m_access->GetErrorText();
    Result<GatewayAccountData> account = GatewayConfig::ofInstallation(GetInstallPath()).readAccount(ConfigNames::kPluginCode);
    if (!account)
        return account.message();
    // A file without an account still reads successfully, with empty values, so this case needs
    // its own check.
    if (!account.value().complete())
        return QStringLiteral("no Clickatell account is stored");
    const bool signedIn = m_access->SignIn(account.value().user, account.value().password, account.value().apiId);
    // Wiped as soon as SignIn has returned, whatever its result; the user name stays for the
    // message below.
    account.value().wipePassword();
    if (!signedIn)
        return QStringLiteral("the gateway refused the account %1: %2").arg(account.value().user, m_access->GetErrorText());
    return QString();
}
