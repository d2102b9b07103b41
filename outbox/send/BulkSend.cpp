#include "outbox/send/BulkSend.h"

#include "outbox/Outbox.h"
#include "outbox/send/OutboxMessage.h"
#include "outbox/send/RecordedSend.h"

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The moments calls may start at: `rate` a second from a start that moves on after a pause.
class Pace
{
public:
    explicit Pace(double rate)
        : m_rate(rate)
    {
        restart();
    }

    void waitForTurn()
    {
        if (m_rate > 0)
            std::this_thread::sleep_until(m_start + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(m_calls / m_rate)));
        ++m_calls;
    }

    void pause(int ms)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        restart();
    }

private:
    void restart()
    {
        m_start = Clock::now();
        m_calls = 0;
    }

    double m_rate;
    Clock::time_point m_start;
    qint64 m_calls = 0;
};

bool hasQueuedPart(const OutboxEntry::Recipient &recipient)
{
    for (const OutboxEntry::Part &part : recipient.parts)
        if (part.state == PartState::Queued)
            return true;
    return false;
}

} // namespace

BulkSend::BulkSend(Outbox &outbox, const SendSequence &sequence, Settings settings)
    : m_outbox(outbox)
    , m_sequence(sequence)
    , m_settings(settings)
{
}

QList<BulkSend::Failure> BulkSend::run(qint64 messageId)
{
    const std::optional<OutboxEntry> entry = m_outbox.entry(messageId);
    if (!entry)
        return {};
    QList<const OutboxEntry::Recipient *> queued;
    for (const OutboxEntry::Recipient &recipient : entry->recipients)
        if (hasQueuedPart(recipient))
            queued.append(&recipient);

    RecordedSend send(m_sequence, &m_outbox);
    Pace pace(m_settings.rate);
    Progress progress{0, int(queued.size()), 0};
    QList<Failure> failures;
    for (const OutboxEntry::Recipient *recipient : queued) {
        if (m_stop && m_stop())
            break;
        const PluginMessage message = OutboxMessage::messageTo(*entry, recipient->number);
        RecordedSend::Result result;
        for (int tries = 1, pauseMs = m_settings.throttlePauseMs;; ++tries, pauseMs *= 2) {
            // Claimed only when its turn has come: a sender stopped while it waits leaves
            // the recipient queued, not unknown.
            pace.waitForTurn();
            const QList<qint64> parts = m_outbox.claimRecipient(recipient->id);
            if (parts.isEmpty())
                break; // cancelled, or taken by another sender
            send.setRequeueThrottled(tries < m_settings.throttleTries);
            result = send.run(message, parts, nullptr);
            if (result.taken || !result.throttled || tries >= m_settings.throttleTries) {
                if (!result.taken)
                    failures.append({recipient->number, result.reason});
                break;
            }
            pace.pause(pauseMs);
        }
        ++progress.done;
        progress.failed = int(failures.size());
        if (m_progress)
            m_progress(progress);
    }
    return failures;
}
