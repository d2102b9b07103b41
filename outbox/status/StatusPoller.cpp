#include "outbox/status/StatusPoller.h"

#include "gateway/GatewayStatusQuery.h"
#include "gateway/MessageStatus.h"
#include "outbox/Outbox.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// The plug-in whose gateway answers the status query.
const QString kGateway = QStringLiteral("CKL");
constexpr qint64 kFirstPauseMs = 30 * 1000;

} // namespace

StatusPoller::StatusPoller(Outbox &outbox, Clock clock, StatusSchedule schedule)
    : m_outbox(outbox)
    , m_clock(std::move(clock))
    , m_schedule(schedule)
{
}

StatusPoller::Run StatusPoller::poll(GatewayStatusQuery &query, int batch)
{
    using Kind = GatewayStatusQuery::Answer::Kind;
    Run run;
    const QDateTime now = m_clock();
    if (m_pauseEnds.isValid() && now < m_pauseEnds)
        return run;
    // One question per id: an id may cover several parts (a long text the gateway split).
    QHash<QString, GatewayStatusQuery::Answer> answers;
    for (const Due &due : dueParts()) {
        if (due.at > now)
            break;
        auto answer = answers.constFind(due.part.gatewayId);
        if (answer == answers.constEnd()) {
            if (run.asked >= batch)
                continue;
            ++run.asked;
            answer = answers.insert(due.part.gatewayId, query.ask(due.part.gatewayId));
        }
        if (answer->kind == Kind::Unreachable) {
            // Not asked, then: the part keeps the mark it is due at for after the pause.
            run.error = answer->reason;
            pause(now);
            return run;
        }
        m_asked.insert(due.part.id, now);
        if (answer->kind == Kind::NotAnswered)
            ++run.unanswered;
        else
            record(due.part, answer->status, run);
    }
    if (run.asked > 0)
        m_pauseMs = 0;
    return run;
}

void StatusPoller::pause(const QDateTime &now)
{
    m_pauseMs = m_pauseMs == 0 ? kFirstPauseMs : std::min(m_pauseMs * 2, std::max(m_schedule.longestMs, kFirstPauseMs));
    m_pauseEnds = now.addMSecs(m_pauseMs);
}

std::optional<QDateTime> StatusPoller::nextDue()
{
    const QList<Due> due = dueParts();
    if (due.isEmpty())
        return std::nullopt;
    return m_pauseEnds.isValid() ? std::max(due.first().at, m_pauseEnds) : due.first().at;
}

QList<StatusPoller::Due> StatusPoller::dueParts()
{
    QList<Due> due;
    QSet<qint64> waiting;
    // Parts well past the schedule's end are not read: they would crowd out the newer ones.
    // Those just past it are, for a last question a poller that was not running missed.
    const QDateTime since = m_clock().addMSecs(-m_schedule.giveUpMs - m_schedule.longestMs);
    for (const OutboxEntry::Part &part : m_outbox.awaitingReport(kGateway, since)) {
        waiting.insert(part.id);
        const QDateTime at = m_schedule.next(part.updated, m_asked.value(part.id));
        if (at.isValid())
            due.append({part, at});
    }
    m_asked.removeIf([&waiting](const auto &asked) { return !waiting.contains(asked.key()); });
    std::stable_sort(due.begin(), due.end(), [](const Due &a, const Due &b) { return a.at < b.at; });
    return due;
}

void StatusPoller::record(const OutboxEntry::Part &part, const QString &status, Run &run)
{
    const QString reason = QStringLiteral("The gateway says ") + MessageStatus::describe(status);
    switch (MessageStatus::outcomeOf(status)) {
    case MessageStatus::Outcome::Pending:
        ++run.pending;
        return;
    case MessageStatus::Outcome::Delivered:
        ++run.delivered;
        m_outbox.reported(part.id, PartState::Delivered);
        return;
    case MessageStatus::Outcome::Failed:
    case MessageStatus::Outcome::Cancelled:
        ++run.failed;
        m_outbox.reported(part.id, PartState::Failed, reason);
        return;
    case MessageStatus::Outcome::Expired:
        ++run.expired;
        m_outbox.reported(part.id, PartState::Expired, reason);
        return;
    }
}
