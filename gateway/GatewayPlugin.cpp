/*
 * Drives a plug-in object purely by member name: a step of the send sequence becomes a name, the
 * name an identifier, and the identifier a call whose statuses and result go back in a MemberCall.
 * create() fills m_object, which the calls then share until release() empties it.
 */
#include "gateway/GatewayPlugin.h"

#include "gateway/PresentText.h"
#include "platform/objects/ObjectServices.h"

#include <utility>

CGatewayPlugin::CGatewayPlugin(QString code)
    : m_code(std::move(code))
{
}

QString CGatewayPlugin::classNameOf(const QString &code)
{
    return QStringLiteral("Plugins.") + code;
}

HResult CGatewayPlugin::create(const QString &installDir, QString *error)
{
    // The earlier object goes first, so that after a failed creation isCreated() cannot answer for
    // the old one.
    release();
    return ObjectServices(installDir).create(className(), m_object, nullptr, error);
}

QString CGatewayPlugin::memberOf(SendStep step)
{
    switch (step) {
    case SendStep::InitProxy:
        return QStringLiteral("InitProxy");
    case SendStep::SendMessage:
        return QStringLiteral("SendSMSMessage");
    // Both error steps share GetLastError, which is why lastError() can pass MessageError for
    // either.
    case SendStep::ProxyError:
    case SendStep::MessageError:
        break;
    }
    return QStringLiteral("GetLastError");
}

MemberCall CGatewayPlugin::initProxy(const ProxySettings &proxy)
{
    return call(memberOf(SendStep::InitProxy), {proxy.useProxy, presentText(proxy.host), presentText(proxy.port),
                                              presentText(proxy.user), presentText(proxy.password)});
}

MemberCall CGatewayPlugin::sendMessage(const PluginMessage &message)
{
    return call(memberOf(SendStep::SendMessage), message.arguments());
}

MemberCall CGatewayPlugin::lastError()
{
    return call(memberOf(SendStep::MessageError), {});
}

bool CGatewayPlugin::setDeliveryReportUrl(const QString &url)
{
    return !ObjectStatus::failed(m_object.setProperty(QStringLiteral("DeliveryReportUrl"), url));
}

std::optional<QStringList> CGatewayPlugin::messageIds() const
{
    QVariant ids;
    // Nothing is returned only when the read fails; a property that holds no ids gives an empty
    // list instead.
    if (ObjectStatus::failed(m_object.getProperty(QStringLiteral("MessageIds"), ids)))
        return std::nullopt;
    return ids.toStringList();
}

MemberCall CGatewayPlugin::call(const QString &member, const QVariantList &args)
{
    MemberCall outcome;
    // Looked up anew on each call, so no identifier outlives the object it came from when create()
    // replaces it.
    const int id = m_object.idOfName(member, &outcome.lookup);
    outcome.call = m_object.invoke(id, args, &outcome.result);
    return outcome;
}
