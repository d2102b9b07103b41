#pragma once

#include "outbox/OutboxEntry.h"
#include "outbox/status/StatusSchedule.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class GatewayStatusQuery;
class Outbox;

// Asks the first gateway how the parts it accepted fare, each on its own schedule
// (StatusSchedule: soon after it was accepted, then less and less often, for a day), and
// records each final answer in the outbox: delivered, failed (the gateway's failures and
// its cancelling) or expired, with the gateway's status as the reason. A part still
// pending after a day is no longer asked about and stays accepted: nothing final is known
// of it. Only parts of messages sent through the plug-in "CKL" that carry the gateway's id
// are asked about.
//
// The times a part was asked are kept by this object only; a poller that starts again asks
// once at once about every part whose first mark has passed, then keeps to the marks.
// After a run that found the gateway unreachable no run asks anything for a pause that
// doubles from half a minute up to the schedule's longest interval while the gateway stays
// unreachable.
class StatusPoller
{
public:
    using Clock = std::function<QDateTime()>;

    // What one run did.
    struct Run
    {
        int asked = 0;      // questions: one for each id asked about
        int delivered = 0;
        int failed = 0;
        int expired = 0;
        int pending = 0;    // the gateway has not finished with the message
        int unanswered = 0; // the gateway gave no status for the id
        QString error;      // why the run stopped early: the gateway could not be asked
    };

    explicit StatusPoller(Outbox &outbox, Clock clock = &QDateTime::currentDateTimeUtc,
                          StatusSchedule schedule = StatusSchedule());

    // Asks `query` about the parts that are due now, those longest due first, one question
    // for all the parts an id covers, at most `batch` questions; the rest wait for the next
    // run. A run stops at the first question that finds the gateway unreachable (or the
    // account unusable).
    Run poll(GatewayStatusQuery &query, int batch = 100);
    // When the next question will be due (or the pause ends); nothing when no part waits
    // for one.
    std::optional<QDateTime> nextDue();

private:
    struct Due
    {
        OutboxEntry::Part part;
        QDateTime at;
    };

    QList<Due> dueParts();
    void record(const OutboxEntry::Part &part, const QString &status, Run &run);
    // No run asks before a pause twice the last one (the first: half a minute) has passed.
    void pause(const QDateTime &now);

    Outbox &m_outbox;
    Clock m_clock;
    StatusSchedule m_schedule;
    QHash<qint64, QDateTime> m_asked; // part id -> when it was last asked about
    QDateTime m_pauseEnds;            // no run asks before, after the gateway was unreachable
    qint64 m_pauseMs = 0;             // the last pause, 0 after a run that reached the gateway
};
