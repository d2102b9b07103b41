/*
 * Takes one message through the gateway plug-in: create it, set the proxy, send, and ask for the
 * last error when the send was refused. A step that cannot be carried out ends the sequence with a
 * report naming that step.
 */
#include "cli/PluginSender.h"

#include "messaging/send/GatewayPlugin.h"
#include "messaging/send/ObjectServicesUse.h"

namespace {

// The status of a member call that did not go through: its lookup's or its own.
HResult failure(const MemberCall &call)
{
    // After a failed lookup the call was never made, so the lookup's status is the one that
    // explains the failure.
    return call.lookedUp() ? call.call : call.lookup;
}

} // namespace

PluginSender::Outcome PluginSender::send(const QString &installDir, const ProxySettings &proxy, const PluginMessage &message)
{
    // Declared before the plug-in so that it is destroyed after it: the object must be gone before
    // the use of the services ends.
    const ObjectServicesUse use;
    CGatewayPlugin plugin;
    QString reason;
    const HResult created = plugin.create(installDir, &reason);
    if (ObjectStatus::failed(created))
        return failed(QStringLiteral("creating ") + CGatewayPlugin::className(), created, reason);

    const MemberCall armed = plugin.initProxy(proxy);
    if (!armed.called())
        return failed(QStringLiteral("InitProxy"), failure(armed));
    const MemberCall sent = plugin.sendMessage(message);
    if (!sent.called())
        return failed(QStringLiteral("SendSMSMessage"), failure(sent));
    // A call that went through can still answer false; that is a refusal by the plug-in, and its
    // reason has to be fetched separately.
    if (sent.result.toBool())
        return {true, QStringLiteral("The message has been sent to %1.").arg(message.recipients)};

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
