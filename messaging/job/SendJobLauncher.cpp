#include "messaging/job/SendJobLauncher.h"

#include "messaging/job/BulkSendWindow.h"
#include "messaging/job/OutboxSendJob.h"
#include "messaging/job/SendMsgsThread.h"
#include "messaging/job/SendReportGate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <iterator>

namespace {

// How long each round of the exit wait lets events flow and then waits for a job.
constexpr int kWaitSliceMs = 10;

// Jobs that outlived their launcher's exit wait. They run to their end with the process: a
// thread object is never destroyed while its thread runs, so they are kept here for good.
std::vector<std::unique_ptr<CVantiroThread>> &outlivingJobs()
{
    static auto *jobs = new std::vector<std::unique_ptr<CVantiroThread>>;
    return *jobs;
}

} // namespace

SendJobLauncher::SendJobLauncher(QWidget *window)
    : m_window(window)
    , m_gate(std::make_shared<SendReportGate>())
{
}

SendJobLauncher::~SendJobLauncher()
{
    waitForAll();
}

void SendJobLauncher::start(const CSendMsgData &data, CMsgBoxDlg &box)
{
    run(std::make_unique<CSendMsgsThread>(data, box, m_gate));
}

void SendJobLauncher::startThroughOutbox(const CSendMsgData &data, const OutboxDelivery &delivery, CMsgBoxDlg &box)
{
    auto job = std::make_unique<OutboxSendJob>(data, delivery, box, m_gate);
    if (!delivery.at.isValid() && !m_gate->isClosed()) {
        auto *window = new BulkSendWindow(*job, int(delivery.recipients.size()), m_window);
        window->show();
    }
    run(std::move(job));
}

void SendJobLauncher::run(std::unique_ptr<CVantiroThread> job)
{
    reapFinished();
    if (m_gate->isClosed())
        return;
    job->start(QThread::NormalPriority);
    m_jobs.push_back(std::move(job));
}

bool SendJobLauncher::waitForAll(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (const auto &job : m_jobs)
        job->requestStop();
    reapFinished();
    while (!m_jobs.empty() && !deadline.hasExpired()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitSliceMs);
        m_jobs.front()->wait(QDeadlineTimer(std::min<qint64>(kWaitSliceMs, deadline.remainingTime())));
        reapFinished();
    }
    m_gate->close();
    reapFinished();
    const bool allFinished = m_jobs.empty();
    std::move(m_jobs.begin(), m_jobs.end(), std::back_inserter(outlivingJobs()));
    m_jobs.clear();
    return allFinished;
}

int SendJobLauncher::runningCount() const
{
    return int(std::count_if(m_jobs.begin(), m_jobs.end(), [](const auto &job) { return !job->isFinished(); }));
}

void SendJobLauncher::reapFinished()
{
    std::erase_if(m_jobs, [](const std::unique_ptr<CVantiroThread> &job) {
        if (!job->isFinished())
            return false;
        job->wait();
        return true;
    });
}
