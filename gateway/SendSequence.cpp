/*
 * Carries one message through a plug-in: begin the use of the object services, create the plug-in,
 * set up its proxy, send. run() stops at the first step that gives false, and the reasons reach
 * the caller only through the observer, since the return value tells no more than success or not.
 * A false answer from the plug-in is kept apart from a failed call and leads to a question for its
 * last error.
 */
#include "gateway/SendSequence.h"

#include "gateway/GatewayPlugin.h"
#include "gateway/ObjectServicesUse.h"
#include "gateway/SendObserver.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"

#include <utility>

namespace {

// One send, step by step; each step gives false when the send has ended.
class Send
{
public:
    Send(CGatewayPlugin &plugin, SendObserver &observer)
        : m_plugin(plugin)
        , m_observer(observer)
    {
    }

    bool initProxy(const ProxySettings &proxy)
    {
        const MemberCall armed = m_plugin.initProxy(proxy);
        if (!wentThrough(SendStep::InitProxy, armed))
            return false;
        return armed.result.toBool() || !explainedRefusedProxy();
    }

    bool send(const PluginMessage &message, const QString &reportUrl)
    {
        // Set before the message goes, so that the address is in place when the requests are made;
        // the outcome is not looked at.
        if (!reportUrl.isEmpty())
            m_plugin.setDeliveryReportUrl(reportUrl);
        const MemberCall sent = m_plugin.sendMessage(message);
        if (!wentThrough(SendStep::SendMessage, sent))
            return false;
        // Told before the answer is judged, so the ids of a refused message reach the observer as
        // well.
        if (const std::optional<QStringList> ids = m_plugin.messageIds())
            m_observer.messageIds(*ids);
        if (!sent.result.toBool()) {
            explainRefusedMessage();
            return false;
        }
        m_observer.sent();
        return true;
    }

private:
    // True when the step's member was found and its call made; otherwise the observer has
    // been told which of the two failed.
    bool wentThrough(SendStep step, const MemberCall &call)
    {
        if (!call.lookedUp())
            m_observer.memberUnknown(step, call.lookup);
        else if (!call.called())
            m_observer.callFailed(step, call.call);
        return call.lookedUp() && call.called();
    }

    // InitProxy said false. True when its reason could be read (the send then ends); when
    // it cannot, the message is still sent.
    bool explainedRefusedProxy()
    {
        const MemberCall reason = lastError(SendStep::ProxyError);
        if (!reason.called())
            return false;
        m_observer.proxyRefused(reason.result.toString());
        return true;
    }

    void explainRefusedMessage()
    {
        const MemberCall reason = lastError(SendStep::MessageError);
        if (reason.called())
            m_observer.messageRefused(reason.result.toString());
    }

    MemberCall lastError(SendStep step)
    {
        const MemberCall reason = m_plugin.lastError();
        // No else here, unlike wentThrough(): an unknown member is reported first and the call
        // that fails for it is reported too. The callers therefore need only test called().
        if (!reason.lookedUp())
            m_observer.memberUnknown(step, reason.lookup);
        if (!reason.called())
            m_observer.callFailed(step, reason.call);
        return reason;
    }

    CGatewayPlugin &m_plugin;
    SendObserver &m_observer;
};

} // namespace

SendSequence::SendSequence(QString pluginCode, QString installDir)
    : m_pluginCode(std::move(pluginCode))
    , m_installDir(std::move(installDir))
{
}

bool SendSequence::run(const PluginMessage &message, SendObserver &observer, const QString &reportUrl) const
{
    // Declared before the plug-in and so destroyed after it: the plug-in is released while the
    // thread's use of the object services still lasts.
    const ObjectServicesUse use;
    CGatewayPlugin plugin(m_pluginCode);
    QString reason;
    if (const HResult created = plugin.create(m_installDir, &reason); ObjectStatus::failed(created)) {
        observer.notCreated(created, reason);
        return false;
    }
    Send send(plugin, observer);
    // proxySettings() runs only once the plug-in exists, so after a failed creation the proxy
    // section is neither read nor stored.
    return send.initProxy(proxySettings()) && send.send(message, reportUrl);
}

ProxySettings SendSequence::proxySettings() const
{
    if (m_proxy)
        return *m_proxy;
    return ProxySettings::fromConfig(m_installDir.isEmpty() ? QString()
                                                            : InstallFile(m_installDir, ConfigNames::kFileName));
}
