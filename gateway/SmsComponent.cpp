/*
 * Wraps a late-bound object so that callers use typed methods instead of member names and
 * variants. Result texts come through callText(), which folds a failed call into an empty text
 * that succeeded() rejects; the error number and error text are read as separate properties.
 * create() has to come before the calls on the object, and null texts are made empty on the way
 * in.
 */
#include "gateway/SmsComponent.h"

#include "gateway/PresentText.h"
#include "platform/objects/ObjectServices.h"
#include "platform/smsapi/SmsErrors.h"

namespace {


// The component's own failure numbers start here; the gateway's codes are all below.
constexpr qint32 kFirstComponentError = SmsErrors::kConnectFailed;

} // namespace

bool SmsComponent::succeeded(const QString &result)
{
    // "OK: 12" and "ok" pass; "O" and an empty text do not, as left(2) gives a shorter text whole.
    return result.left(2).compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
}

bool SmsComponent::isGatewayAnswer(qint32 errorNumber)
{
    // Both ends are excluded: 0 and kFirstComponentError itself are not gateway answers.
    return errorNumber > 0 && errorNumber < kFirstComponentError;
}

HResult SmsComponent::create(const QString &installDir, QString *reason)
{
    release();
    return ObjectServices(installDir).create(progId(), m_object, nullptr, reason);
}

QString SmsComponent::configureProxy(ProxyMode mode, const QString &host, const QString &port)
{
    return callText(QStringLiteral("ConfigureProxy"), {qint32(mode), presentText(host), presentText(port)});
}

void SmsComponent::setCredentials(const QString &apiId, const QString &user, const QString &password)
{
    m_object.setProperty(QStringLiteral("AuthApiId"), presentText(apiId));
    m_object.setProperty(QStringLiteral("AuthPassword"), presentText(password));
    m_object.setProperty(QStringLiteral("AuthUser"), presentText(user));
}

QString SmsComponent::authenticate(const QString &apiId, const QString &user, const QString &password)
{
    return callText(QStringLiteral("Authenticate"), {presentText(apiId), presentText(user), presentText(password), false});
}

QString SmsComponent::queryBalance()
{
    return callText(QStringLiteral("QueryBalance"), {});
}

QString SmsComponent::payToken(const QString &token)
{
    return callText(QStringLiteral("PayToken"), {presentText(token)});
}

QString SmsComponent::queryMessage(const QString &messageId)
{
    return callText(QStringLiteral("QueryMessage"), {presentText(messageId)});
}

bool SmsComponent::canQueryMessages() const
{
    // Only looks the name up; nothing is called and no message is queried.
    return m_object.idOfName(QStringLiteral("QueryMessage")) != DispatchObject::UnknownMemberId;
}

QStringList SmsComponent::messageIds() const
{
    QVariant ids;
    if (ObjectStatus::failed(m_object.getProperty(QStringLiteral("MessageIds"), ids)))
        return {};
    return ids.toStringList();
}

qint32 SmsComponent::lastErrorNumber() const
{
    QVariant number;
    // The status is dropped: a number left unset converts to 0, which isGatewayAnswer() refuses.
    m_object.getProperty(QStringLiteral("LastErrorNumber"), number);
    return number.toInt();
}

QString SmsComponent::lastErrorText() const
{
    QVariant text;
    m_object.getProperty(QStringLiteral("LastErrorText"), text);
    return text.toString();
}

QString SmsComponent::callText(const QString &member, const QVariantList &args)
{
    QVariant result;
    // A caller cannot tell a failed call from an empty answer by the result alone.
    if (ObjectStatus::failed(m_object.call(member, args, &result)))
        return QString();
    return result.toString();
}
