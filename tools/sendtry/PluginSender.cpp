/*
 * Drives the plug-in through one send: create it, hand it the proxy settings, send, and ask for
 * its last error if it refused. A step that cannot be carried out ends the run with that step's
 * name and status. A call that went through but returned false is a refusal, reported in the
 * plug-in's own words.
 */
#include "tools/sendtry/PluginSender.h"

#include "messaging/send/GatewayPlugin.h"
#include "messaging/send/ObjectServicesUse.h"

namespace {

qint16 recipientCount(const QString &recipients)
{
    // Empty parts are not counted, so "111,,222," gives 2. The cap is the largest qint16; without
    // it 32768 would wrap to -32768.
    return qint16(qMin<qsizetype>(recipients.split(QLatin1Char(','), Qt::SkipEmptyParts).size(), 32767));
}

ProxySettings proxySettings(const TrialMessage &m)
{
    ProxySettings proxy;
    // A host alone switches the proxy on.
    proxy.useProxy = !m.proxyHost.isEmpty();
    proxy.host = m.proxyHost;
    proxy.port = m.proxyPort;
    proxy.user = QString();
    proxy.password = QString();
    return proxy;
}

PluginMessage pluginMessage(const TrialMessage &m)
{
    PluginMessage message;
    message.recipients = m.recipients;
    message.totalRecips = recipientCount(m.recipients);
    message.sender = m.sender;
    message.msgType = m.msgType;
    message.data = m.data;
    message.countryCode = m.country;
    message.networkCode = m.network;
    message.pictureText = m.pictureText;
    return message;
}

// The status of a member call that did not go through: its lookup's or its own.
HResult failure(const MemberCall &call)
{
    // The call's own status means something only once the member was found.
    return call.lookedUp() ? call.call : call.lookup;
}

} // namespace

PluginSender::Outcome PluginSender::send(const QString &installDir, const TrialMessage &message)
{
    // Declared before the plug-in so that it is destroyed after it: the object services stay in
    // use until the plug-in is gone.
    const ObjectServicesUse use;
    CGatewayPlugin plugin;
    QString reason;
    const HResult created = plugin.create(installDir, &reason);
    if (ObjectStatus::failed(created))
        return failed(QStringLiteral("creating ") + CGatewayPlugin::className(), created, reason);

    const MemberCall armed = plugin.initProxy(proxySettings(message));
    if (!armed.called())
        return failed(QStringLiteral("InitProxy"), failure(armed));
    const MemberCall sent = plugin.sendMessage(pluginMessage(message));
    if (!sent.called())
        return failed(QStringLiteral("SendSMSMessage"), failure(sent));
    if (sent.result.toBool())
        return {true, QStringLiteral("The message has been sent to %1.").arg(message.recipients)};

    // Asked of the same plug-in object, straight after the refusal.
    const MemberCall lastError = plugin.lastError();
    if (!lastError.called())
        return failed(QStringLiteral("GetLastError"), failure(lastError));
    return {false, QStringLiteral("The message was not sent: ") + lastError.result.toString()};
}

PluginSender::Outcome PluginSender::failed(const QString &step, qint32 status, const QString &detail)
{
    QString report = QStringLiteral("The message was not sent: %1 failed: %2").arg(step, describeStatus(status));
    if (!detail.isEmpty())
        report += QStringLiteral(" (") + detail + QLatin1Char(')');
    return {false, report};
}
