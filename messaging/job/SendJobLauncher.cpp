#include "messaging/job/SendJobLauncher.h"

#include "messaging/job/SendMsgsThread.h"
#include "messaging/job/SendReportGate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>

namespace {

// How long each round of the exit wait lets events flow and then waits for a job.
constexpr int kWaitSliceMs = 10;

} // namespace

SendJobLauncher::SendJobLauncher()
    : m_gate(std::make_shared<SendReportGate>())
{
}

SendJobLauncher::~SendJobLauncher()
{
    waitForAll();
}

void SendJobLauncher::start(const CSendMsgData &data, CMsgBoxDlg &box)
{
    reapFinished();
    if (m_gate->isClosed())
        return;
    auto job = std::make_unique<CSendMsgsThread>(data, box, m_gate);
    job->start(QThread::NormalPriority);
    m_jobs.push_back(std::move(job));
}

bool SendJobLauncher::waitForAll(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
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
    // A job that outlives the wait is left to run to its end with the process; its thread
    // object must not be destroyed while the thread runs.
    for (std::unique_ptr<CSendMsgsThread> &job : m_jobs)
        (void)job.release();
    m_jobs.clear();
    return allFinished;
}

int SendJobLauncher::runningCount() const
{
    return int(std::count_if(m_jobs.begin(), m_jobs.end(), [](const auto &job) { return !job->isFinished(); }));
}

void SendJobLauncher::reapFinished()
{
    std::erase_if(m_jobs, [](const std::unique_ptr<CSendMsgsThread> &job) {
        if (!job->isFinished())
            return false;
        job->wait();
        return true;
    });
}
