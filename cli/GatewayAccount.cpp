/*
 * Checks a gateway account through CGatewayAccess and turns the stage at which the check ended
 * into a sentence for the terminal. Each outcome but Checked gives an error and no balance.
 */
#include "cli/GatewayAccount.h"

#include "gateway/GatewayAccess.h"
#include "gateway/SmsComponent.h"

GatewayAccount::Balance GatewayAccount::check(const GatewayAccountData &account)
{
    // Declared before the access object, whose callback writes to it by reference. Only a failed
    // connection is explained by this notice; the other stages bring their reason in the result.
    QString notice;
    CGatewayAccess access([&notice](const QString &reason) { notice = reason; }, CGatewayAccess::Caller::CommandLine);
    const CGatewayAccess::Check checked = access.check(account);
    using Stage = CGatewayAccess::Check::Stage;
    switch (checked.stage) {
    case Stage::NotConnected:
        return {QString(), QStringLiteral("the gateway component %1 cannot be created: %2").arg(SmsComponent::progId(), notice)};
    case Stage::ProxyFailed:
        return {QString(), QStringLiteral("the proxy settings cannot be used: ") + checked.reason};
    case Stage::Refused:
        return {QString(), QStringLiteral("the gateway refused the account %1: %2").arg(account.user, checked.reason)};
    case Stage::Unreachable:
        return {QString(), QStringLiteral("the gateway could not be asked about the account %1: %2")
                               .arg(account.user, checked.reason)};
    case Stage::NoBalance:
        return {QString(), QStringLiteral("the gateway gave no balance: ") + checked.reason};
    case Stage::Checked:
        // The one stage that leaves the switch, so the return below is the success case, with an
        // empty error.
        break;
    }
    return {checked.balance, QString()};
}
