/*
 * Runs one plug-in call and writes its result to the outbox part by part. run() listens through a
 * SendOutcome, whose answer triggers mark(); mark() matches the gateway's ids to the parts and
 * settles each as accepted, queued again, unanswered or refused. Without an outbox nothing is
 * recorded and the call goes through all the same.
 */
#include "outbox/send/RecordedSend.h"

#include "gateway/GatewayConfig.h"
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
    bool requeued = false;
    // Called from inside the sequence, before the observer is told of the answer, so the parts are
    // on record by then.
    SendOutcome outcome(observer, [&](const SendOutcome &answer) {
        requeued = mark(message, parts, answer);
        marked = true;
    });
    m_sequence.run(message, outcome, parts.isEmpty() ? QString() : reportUrl());
    // A call that ended without an answer, such as a plug-in that could not be created, is
    // recorded here, or its parts would stay claimed.
    if (!marked)
        requeued = mark(message, parts, outcome);
    // The third value tells whether the parts were queued again, not merely whether the gateway
    // throttled; BulkSend relies on it to try the recipient again.
    return {outcome.taken(), outcome.reason(), requeued};
}

bool RecordedSend::mark(const PluginMessage &message, const QList<qint64> &parts, const SendOutcome &outcome) const
{
    if (!m_outbox)
        return false;
    // One id per part, or one per recipient covering all its parts (a text the gateway
    // splits itself); a list of any other length is not trusted.
    const QStringList ids = outcome.messageIds();
    const qsizetype recipients = OutboxMessage::numbersOf(message).size();
    qsizetype perId = 0;
    if (ids.size() == parts.size())
        perId = 1;
    else if (recipients > 0 && ids.size() == recipients && parts.size() % recipients == 0)
        perId = parts.size() / recipients;
    // The message goes again only whole: once the gateway has taken a part of it, the rest
    // is not queued again, or that part would go twice.
    const bool requeue = !outcome.taken() && outcome.throttled() && m_requeueThrottled
                         && std::none_of(ids.begin(), ids.end(), [](const QString &id) { return !id.isEmpty(); });
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // With 2 recipients of 3 parts each and 2 ids, perId is 3 and the part at index 4 takes
        // ids[4 / 3], the second one. This needs the parts grouped by recipient, in the order of
        // the numbers.
        const QString id = perId > 0 ? ids[i / perId] : QString();
        if (outcome.taken() || !id.isEmpty())
            m_outbox->accepted(parts[i], id.isNull() ? QStringLiteral("") : id);
        else
            markRefused(parts[i], outcome, requeue);
    }
    return requeue;
}

void RecordedSend::markRefused(qint64 part, const SendOutcome &outcome, bool requeue) const
{
    if (requeue)
        m_outbox->released(part);
    else if (outcome.timedOut())
        m_outbox->unanswered(part, outcome.reason());
    else
        m_outbox->refused(part, outcome.reason());
}

QString RecordedSend::reportUrl() const
{
    if (!m_reportUrl) {
        m_reportUrl = m_sequence.installDir().isEmpty()
                          ? QString()
                          : GatewayConfig::ofInstallation(m_sequence.installDir()).readReportUrl(m_sequence.pluginCode());
    }
    return *m_reportUrl;
}
