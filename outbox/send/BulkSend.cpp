#include "outbox/send/BulkSend.h"

#include "outbox/Outbox.h"
#include "outbox/send/OutboxMessage.h"
#include "outbox/send/RecordedSend.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait for the next call looks whether the send is to stop.
constexpr auto kStopCheck = std::chrono::milliseconds(50);

// The moments calls may start at: `rate` a second from a start that moves on after a pause.
// A wait ends early, with false, once `stop` says so.
class Pace
{
public:
    Pace(double rate, const std::function<bool()> &stop)
        : m_rate(rate)
        , m_stop(stop)
    {
        restart();
    }

    bool waitForTurn()
    {
        if (m_rate > 0 && !sleepUntil(m_start + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(m_calls / m_rate))))
            return false;
        ++m_calls;
        return true;
    }

    bool pause(int ms)
    {
        const bool waited = sleepUntil(Clock::now() + std::chrono::milliseconds(ms));
        restart();
        return waited;
    }

private:
    bool sleepUntil(Clock::time_point until) const
    {
        for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
            if (m_stop && m_stop())
                return false;
            std::this_thread::sleep_until(std::min<Clock::time_point>(until, now + kStopCheck));
        }
        return true;
    }

    void restart()
    {
        m_start = Clock::now();
        m_calls = 0;
    }

    double m_rate;
    const std::function<bool()> &m_stop;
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

// One recipient's call, again after each throttling pause while tries are left; false when
// the send is to stop before the call.
bool sendTo(Outbox &outbox, const BulkSend::Settings &settings, const OutboxEntry &entry,
            const OutboxEntry::Recipient &recipient, RecordedSend &send, Pace &pace, QList<BulkSend::Failure> &failures)
{
    const PluginMessage message = OutboxMessage::messageTo(entry, recipient.number);
    for (int tries = 1, pauseMs = settings.throttlePauseMs;; ++tries, pauseMs *= 2) {
        // Claimed only when its turn has come: a sender stopped while it waits leaves the
        // recipient queued, not unknown.
        if (!pace.waitForTurn())
            return false;
        const QList<qint64> parts = outbox.claimRecipient(recipient.id);
        if (parts.isEmpty())
            return true; // cancelled, or taken by another sender
        send.setRequeueThrottled(tries < settings.throttleTries);
        const RecordedSend::Result result = send.run(message, parts, nullptr);
        if (result.taken || !result.throttled || tries >= settings.throttleTries) {
            if (!result.taken)
                failures.append({recipient.number, result.reason});
            return true;
        }
        if (!pace.pause(pauseMs))
            return false;
    }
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
    Pace pace(m_settings.rate, m_stop);
    Progress progress{0, int(queued.size()), 0};
    QList<Failure> failures;
    for (const OutboxEntry::Recipient *recipient : queued) {
        if ((m_stop && m_stop()) || !sendTo(m_outbox, m_settings, *entry, *recipient, send, pace, failures))
            break;
        ++progress.done;
        progress.failed = int(failures.size());
        if (m_progress)
            m_progress(progress);
    }
    return failures;
}
