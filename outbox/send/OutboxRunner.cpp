/*
 * Runs rounds on a thread with an event loop, started by a timer or by woken(). A round opens the
 * outbox if need be, marks interrupted parts, sends the messages that are due and then polls for
 * status. The rounds share one Work, which is created and destroyed inside run() and so lives on
 * that thread. The interruption flag is checked between steps, and quit() then ends the loop.
 */
#include "outbox/send/OutboxRunner.h"

#include "gateway/GatewayConfig.h"
#include "gateway/GatewayStatusQuery.h"
#include "outbox/Outbox.h"
#include "outbox/send/QueuedSend.h"
#include "outbox/status/ReportReceiver.h"
#include "outbox/status/StatusPoller.h"

#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace {

// How often stop() repeats its request while the thread has not ended.
constexpr int kStopPollMs = 20;

} // namespace

// What the thread works with; it lives on the thread.
struct OutboxRunner::Work
{
    explicit Work(const QString &path)
        : outbox(path)
    {
    }

    // Declared first so that it is destroyed last: the poller and the receiver are built on it.
    Outbox outbox;
    std::unique_ptr<StatusPoller> poller; // made once the outbox is open
    std::unique_ptr<ReportReceiver> receiver;
    QString receiverProblem;
};

OutboxRunner::OutboxRunner(QString outboxPath, QString installDir)
    : m_outboxPath(std::move(outboxPath))
    , m_installDir(std::move(installDir))
{
}

OutboxRunner::~OutboxRunner()
{
    stop();
}

void OutboxRunner::wake()
{
    emit woken();
}

void OutboxRunner::stop()
{
    requestInterruption();
    // A quit asked for before the thread's event loop began would be lost; it is asked again
    // until the thread has ended.
    while (!wait(kStopPollMs))
        quit();
}

void OutboxRunner::run()
{
    Work work(m_outboxPath);
    QTimer timer;
    connect(&timer, &QTimer::timeout, &timer, [&] { round(work); });
    // The timer is the context because it was created on this thread; the runner object itself
    // belongs to the thread that made it, where the round would otherwise run.
    connect(this, &OutboxRunner::woken, &timer, [&] { round(work); });
    timer.start(m_intervalMs);
    round(work);
    // A quit() from the first round comes before exec() and is lost, so the flag decides whether
    // the loop starts.
    if (!isInterruptionRequested())
        exec();
}

void OutboxRunner::round(Work &work)
{
    if (isInterruptionRequested()) {
        quit();
        return;
    }
    QString problem;
    int sent = 0;
    // The poller doubles as the sign that the outbox is open, so open() is repeated only until it
    // works, and the receiver is tried once.
    if (work.poller || work.outbox.open(&problem)) {
        if (!work.poller) {
            work.poller = std::make_unique<StatusPoller>(work.outbox, &QDateTime::currentDateTimeUtc, m_schedule);
            work.receiver = receiveReports(work.outbox, &work.receiverProblem);
        }
        work.outbox.markInterrupted();
        sent = sendScheduled(work.outbox);
        const std::optional<QDateTime> next = work.poller->nextDue();
        if (!isInterruptionRequested() && next && *next <= QDateTime::currentDateTimeUtc()) {
            GatewayStatusQuery query;
            work.poller->poll(query);
        }
        problem = work.receiverProblem;
    }
    emit roundDone(sent, problem);
    if (isInterruptionRequested())
        quit();
}

int OutboxRunner::sendScheduled(Outbox &outbox)
{
    const QList<qint64> due = outbox.scheduledDue(QDateTime::currentDateTimeUtc());
    int sent = 0;
    for (qint64 id : due) {
        if (isInterruptionRequested())
            break;
        QueuedSend send(outbox, m_installDir);
        send.setStop([this] { return isInterruptionRequested(); });
        send.send(id);
        ++sent;
    }
    return sent;
}

std::unique_ptr<ReportReceiver> OutboxRunner::receiveReports(Outbox &outbox, QString *problem) const
{
    const GatewayConfig config = GatewayConfig::ofInstallation(m_installDir);
    // Only a gateway that sends delivery reports has an address for them.
    const Result<QString> gateway = config.readGateway();
    // A gateway that cannot be read counts as one without reports, and no problem is told.
    const QString url = gateway ? config.readReportUrl(gateway.value()) : QString();
    if (url.isEmpty())
        return nullptr;
    const std::optional<ReportAddress> address = ReportAddress::fromUrl(url, QString(), problem);
    if (!address)
        return nullptr;
    auto receiver = std::make_unique<ReportReceiver>(outbox);
    if (!receiver->listen(*address, problem))
        return nullptr;
    return receiver;
}
