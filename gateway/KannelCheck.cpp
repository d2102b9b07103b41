/*
 * Tests a Kannel account with a single request and sorts what comes back into a stage and a
 * reason. run() first checks the address and the credentials locally, so that nothing is sent when
 * either is unfit. judge() then looks at the transport, the HTTP status and the body, in that
 * order.
 */
#include "gateway/KannelCheck.h"

#include "gateway/KannelTransport.h"
#include "platform/smsapi/GatewayLink.h"
#include "platform/smsapi/SmsSettings.h"
#include "shared/ControlCharacters.h"

#include <QUrl>

namespace {

using Stage = KannelCheck::Outcome::Stage;

constexpr int kForbidden = 403;
constexpr int kBadRequest = 400;
constexpr qsizetype kMaxReasonLength = 200;

QString replyText(const QByteArray &body)
{
    // The text comes from whatever answers at the address, so it is shortened and its control
    // characters are escaped before it enters a reason. A body of nothing but white space becomes
    // "no text".
    const QString text = QString::fromUtf8(body.trimmed()).left(kMaxReasonLength);
    return text.isEmpty() ? QStringLiteral("no text") : ControlCharacters::escaped(text);
}

KannelCheck::Outcome judge(const CGatewayLink::Result &reply)
{
    if (!reply.ok)
        return {Stage::Unreachable, QStringLiteral("%1 (%2)").arg(reply.errorText).arg(reply.errorNumber)};
    // A 403 with the body "Authorization failed for sendsms" gives "Authorization failed for
    // sendsms (HTTP 403)".
    const QString said = QStringLiteral("%1 (HTTP %2)").arg(replyText(reply.body)).arg(reply.status);
    if (reply.status == kForbidden)
        return {Stage::Refused, QStringLiteral("Kannel refused the user or the password: ") + said};
    // With the credentials taken, the request's only fault left is the missing receiver.
    if (reply.status == kBadRequest && reply.body.trimmed().startsWith("Missing receiver"))
        return {Stage::Accepted, QString()};
    // A 200 ends here too: sendsms does not accept a request without a receiver, so something else
    // must have answered. So does a 400 whose body starts differently.
    return {Stage::NotSendsms, QStringLiteral("the address does not answer as Kannel's sendsms does: ") + said};
}

} // namespace

KannelCheck::Outcome KannelCheck::run(const KannelSettings &settings, const ProxySettings &proxy)
{
    if (const QString refusal = KannelTransport::addressRefusal(settings.url); !refusal.isEmpty())
        return {Stage::AddressRefused, refusal};
    // credentials() needs header-safe values. Such an account is reported as Refused although
    // Kannel was not asked.
    if (!KannelTransport::headerSafe(settings.user) || !KannelTransport::headerSafe(settings.password))
        return {Stage::Refused, QStringLiteral("the user or the password holds a line break or another control character")};
    CGatewayLink::Request request;
    request.contentType = "text/plain; charset=UTF-8";
    request.headers = KannelTransport::credentials(settings.user, settings.password);
    const CSmsSettings component = CSmsSettings::load();
    const CGatewayLink::Result reply =
        CGatewayLink::exchange(QUrl(settings.url), std::move(request),
                               KannelTransport::proxy(proxy.useProxy, proxy.host, proxy.port), component.timeoutMs(),
                               CSmsSettings::kReplyCap);
    return judge(reply);
}
