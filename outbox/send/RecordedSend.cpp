#include "outbox/send/RecordedSend.h"

#include "gateway/SendSequence.h"
#include "outbox/Outbox.h"
#include "outbox/send/MessageCost.h"
#include "outbox/send/OutboxMessage.h"
#include "outbox/send/SendOutcome.h"

#include <algorithm>

RecordedSend::RecordedSend(const SendSequence &sequence, Outbox *outbox)
    : m_sequence(sequence)
    , m_outbox(outbox)
{
}

std::optional<qint64> RecordedSend::keep(const PluginMessage &message, const QString &pluginCode, QList<qint64> *parts,
                                         QString *error) const
{
    parts->clear();
    if (!m_outbox)
        return std::nullopt;
    const OutboxEntry entry = OutboxMessage::entryOf(message, OutboxMessage::numbersOf(message), pluginCode);
    return m_outbox->add(entry, std::max(1, MessageCost::of(message).parts), error, parts);
}

RecordedSend::Result RecordedSend::run(const PluginMessage &message, const QList<qint64> &parts,
                                       SendObserver *observer) const
{
    bool marked = false;
    SendOutcome outcome(observer, [&](const SendOutcome &answer) {
        mark(parts, answer.taken(), answer.throttled(), answer.reason());
        marked = true;
    });
    m_sequence.run(message, outcome);
    if (!marked)
        mark(parts, outcome.taken(), false, outcome.reason());
    return {outcome.taken(), outcome.reason(), !outcome.taken() && outcome.throttled()};
}

void RecordedSend::mark(const QList<qint64> &parts, bool taken, bool throttled, const QString &reason) const
{
    if (!m_outbox)
        return;
    for (qint64 part : parts) {
        if (taken)
            m_outbox->accepted(part, QStringLiteral(""));
        else if (throttled && m_requeueThrottled)
            m_outbox->released(part);
        else
            m_outbox->refused(part, reason);
    }
}
