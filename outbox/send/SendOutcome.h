#pragma once

#include "gateway/SendObserver.h"

#include <QString>
#include <QStringList>

#include <functional>

// How one run of the send sequence ended, gathered from its events: whether the plug-in
// took the message and, when not, the reason in one line. Every event is passed on to the
// observer given, if any; `answered` is called when the plug-in has answered the message
// itself (taken or refused), before the event is passed on.
class SendOutcome : public SendObserver
{
public:
    explicit SendOutcome(SendObserver *forward = nullptr, std::function<void(const SendOutcome &)> answered = {});

    bool taken() const { return m_taken; }
    QString reason() const { return m_reason; }
    // The gateway refused for now because too much was sent too fast; the message may go
    // again after a pause.
    bool throttled() const;
    // The gateway gave no answer within the deadline: it may have taken the message.
    bool timedOut() const;
    // The plug-in's id of each request, when it told them (see SendObserver::messageIds).
    QStringList messageIds() const { return m_ids; }

    void notCreated(HResult status, const QString &reason) override;
    void memberUnknown(SendStep step, HResult status) override;
    void callFailed(SendStep step, HResult status) override;
    void proxyRefused(const QString &reason) override;
    void messageRefused(const QString &reason) override;
    void sent() override;
    void messageIds(const QStringList &ids) override;

private:
    SendObserver *m_forward;
    std::function<void(const SendOutcome &)> m_answered;
    bool m_taken = false;
    QString m_reason;
    QStringList m_ids;
};
