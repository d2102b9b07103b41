/*
 * Keeps the last result of a send sequence while passing each event on to an observer, if there is
 * one. sent() and messageRefused() also fire the answered callback; the other failures only leave
 * a reason, so the owner has to read it after the sequence ends.
 */
#include "outbox/send/SendOutcome.h"

#include "gateway/GatewayPlugin.h"

#include <utility>

SendOutcome::SendOutcome(SendObserver *forward, std::function<void(const SendOutcome &)> answered)
    : m_forward(forward)
    , m_answered(std::move(answered))
{
}

bool SendOutcome::throttled() const
{
    // Judged by the wording of the reason, the only thing kept of a refusal; 429 is HTTP's Too
    // Many Requests, and the stem matches both "throttled" and "throttling".
    return m_reason.contains(QLatin1String("HTTP status 429")) || m_reason.contains(QLatin1String("throttl"), Qt::CaseInsensitive);
}

bool SendOutcome::timedOut() const
{
    // The two ways the gateway link words a deadline that passed.
    return m_reason.contains(QLatin1String("did not answer within")) || m_reason.contains(QLatin1String("was not complete within"));
}

void SendOutcome::notCreated(HResult status, const QString &reason)
{
    m_reason = QStringLiteral("the plug-in could not be created: ") + describeStatus(status);
    if (!reason.isEmpty())
        m_reason += QStringLiteral(" (") + reason + QLatin1Char(')');
    if (m_forward)
        m_forward->notCreated(status, reason);
}

void SendOutcome::memberUnknown(SendStep step, HResult status)
{
    m_reason = QStringLiteral("the plug-in has no member %1: %2").arg(CGatewayPlugin::memberOf(step), describeStatus(status));
    if (m_forward)
        m_forward->memberUnknown(step, status);
}

void SendOutcome::callFailed(SendStep step, HResult status)
{
    m_reason = QStringLiteral("%1 failed: %2").arg(CGatewayPlugin::memberOf(step), describeStatus(status));
    if (m_forward)
        m_forward->callFailed(step, status);
}

void SendOutcome::proxyRefused(const QString &reason)
{
    m_reason = QStringLiteral("the plug-in refused the proxy settings: ") + reason;
    if (m_forward)
        m_forward->proxyRefused(reason);
}

void SendOutcome::messageRefused(const QString &reason)
{
    m_reason = reason;
    if (m_answered)
        m_answered(*this);
    if (m_forward)
        m_forward->messageRefused(reason);
}

void SendOutcome::sent()
{
    m_taken = true;
    // Clearing an earlier reason also makes throttled() and timedOut() false.
    m_reason.clear();
    if (m_answered)
        m_answered(*this);
    if (m_forward)
        m_forward->sent();
}

void SendOutcome::messageIds(const QStringList &ids)
{
    // Ids have to come before sent() or messageRefused() to be recorded: RecordedSend marks the
    // parts from their callback and does not mark them again for later ids.
    m_ids = ids;
    if (m_forward)
        m_forward->messageIds(ids);
}
