#pragma once

#include "gateway/PluginMessage.h"

#include <QList>
#include <QString>

#include <optional>

class Outbox;
class SendObserver;
class SendSequence;

// The send sequence with the outbox keeping account of it: the parts a call sends are
// claimed (submitting) before the plug-in is called and marked accepted as soon as the
// plug-in has taken the message, or failed with the reason when it has not. Without an
// outbox the message is only sent.
class RecordedSend
{
public:
    struct Result
    {
        bool taken = false;
        QString reason;         // why not, when not taken
        bool throttled = false; // the gateway asked to slow down; the parts are queued again
    };

    RecordedSend(const SendSequence &sequence, Outbox *outbox);

    // Parts refused because the gateway throttles go back to queued instead of failed.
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
    void mark(const QList<qint64> &parts, bool taken, bool throttled, const QString &reason) const;

    const SendSequence &m_sequence;
    Outbox *m_outbox;
    bool m_requeueThrottled = false;
};
