#pragma once

#include "gateway/PluginMessage.h"

#include <QList>
#include <QString>

#include <optional>

class Outbox;
class SendObserver;
class SendOutcome;
class SendSequence;

// The send sequence with the outbox keeping account of it: the parts a call sends are
// claimed (submitting) before the plug-in is called and marked accepted as soon as the
// plug-in has taken the message, or failed with the reason when it has not; unknown when
// the gateway did not answer in time, since it may have taken them. Where the plug-in tells
// each request's id, every part keeps its own as its gateway id, and a part the gateway
// took is accepted even when the message as a whole was not (another recipient refused).
// Kept parts sent through Kannel ask for delivery reports at the address Config.xml gives
// (KannelSettings::reportUrl). Without an outbox the message is only sent.
class RecordedSend
{
public:
    struct Result
    {
        bool taken = false;
        QString reason;         // why not, when not taken
        // The gateway asked to slow down and took no part of the message: its parts are
        // queued again.
        bool throttled = false;
    };

    RecordedSend(const SendSequence &sequence, Outbox *outbox);

    // Parts refused because the gateway throttles go back to queued instead of failed, when
    // the gateway took no part of the message.
    void setRequeueThrottled(bool requeue) { m_requeueThrottled = requeue; }

    // Adds the message to the outbox for all its recipients, each with the parts the
    // message takes, claimed for one call in the same transaction; the message's id and the
    // parts, or nothing with the reason in `error`.
    std::optional<qint64> keep(const PluginMessage &message, const QString &pluginCode, QList<qint64> *parts,
                               QString *error) const;

    // Runs the sequence for `message`, whose claimed parts are `parts`, telling each event
    // to `observer` (which may be null).
    Result run(const PluginMessage &message, const QList<qint64> &parts, SendObserver *observer) const;

private:
    // Records the outcome for the parts; true when they were queued again.
    bool mark(const PluginMessage &message, const QList<qint64> &parts, const SendOutcome &outcome) const;
    void markRefused(qint64 part, const SendOutcome &outcome, bool requeue) const;
    // Where the gateway is to report on kept parts; empty for no reports. Read once.
    QString reportUrl() const;

    const SendSequence &m_sequence;
    Outbox *m_outbox;
    bool m_requeueThrottled = false;
    mutable std::optional<QString> m_reportUrl;
};
