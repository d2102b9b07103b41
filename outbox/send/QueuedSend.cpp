/*
 * Stores a message with its recipients in the outbox, and later sends a stored one. keep() fixes
 * how many parts each recipient gets; send() reads the entry back, finds the rate and leaves the
 * recipients to a BulkSend. A missing entry or an unreadable rate comes back in the outcome before
 * any plug-in call.
 */
#include "outbox/send/QueuedSend.h"

#include "gateway/GatewayConfig.h"
#include "gateway/SendSequence.h"
#include "outbox/Outbox.h"
#include "outbox/send/MessageCost.h"
#include "outbox/send/OutboxMessage.h"

#include <algorithm>
#include <utility>

QueuedSend::QueuedSend(Outbox &outbox, QString installDir)
    : m_outbox(outbox)
    , m_installDir(std::move(installDir))
{
}

Result<double> QueuedSend::rateFor(const QString &code) const
{
    // A given rate of 0 counts as given, since the optional is tested and not the number.
    if (m_rate)
        return Result<double>::success(*m_rate);
    return GatewayConfig::ofInstallation(m_installDir).readRate(code);
}

QueuedSend::Outcome QueuedSend::send(qint64 messageId)
{
    Outcome outcome;
    const std::optional<OutboxEntry> entry = m_outbox.entry(messageId);
    if (!entry) {
        outcome.error = QStringLiteral("the outbox holds no message %1").arg(messageId);
        return outcome;
    }
    outcome.found = true;
    const Result<double> rate = rateFor(entry->gateway);
    if (!rate) {
        outcome.error = rate.message();
        return outcome;
    }
    SendSequence sequence(entry->gateway, m_installDir);
    if (m_proxy)
        sequence.setProxy(*m_proxy);
    BulkSend::Settings settings;
    settings.rate = rate.value();
    BulkSend bulk(m_outbox, sequence, settings);
    bulk.setProgress([&](const BulkSend::Progress &progress) {
        outcome.progress = progress;
        if (m_progress)
            m_progress(progress);
    });
    bulk.setStop(m_stop);
    outcome.failures = bulk.run(messageId);
    return outcome;
}

std::optional<qint64> QueuedSend::keep(Outbox &outbox, const PluginMessage &message,
                                       const QList<RecipientFile::Recipient> &recipients, const QString &code,
                                       const QDateTime &at, QString *error)
{
    QStringList numbers;
    for (const RecipientFile::Recipient &recipient : recipients)
        numbers.append(recipient.number);
    OutboxEntry entry = OutboxMessage::entryOf(message, numbers, code);
    // entryOf() adds one recipient per number in the same order, so the indexes match.
    for (qsizetype i = 0; i < recipients.size(); ++i)
        entry.recipients[i].name = recipients[i].name;
    entry.scheduled = at;
    // A refused message costs 0 parts; it still gets one, because BulkSend::run() passes over a
    // recipient with no queued part and the refusal would never be recorded.
    return outbox.add(entry, std::max(1, MessageCost::of(message).parts), error);
}
