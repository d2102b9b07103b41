#pragma once

#include "messaging/SendJobStarter.h"

#include <memory>
#include <vector>

class CVantiroThread;
class QWidget;
class SendReportGate;

// The main program's send job starter: each start runs a CSendMsgsThread of its own, at
// normal priority, and returns at once; a start through the outbox runs an OutboxSendJob,
// followed by a BulkSendWindow over the window when it sends at once. Several jobs may run
// at the same time; their reports come one after the other.
//
// The main window keeps one launcher for its whole life and calls waitForAll() when it
// closes, while the dialogs whose boxes the jobs report through still exist. Destroying the
// launcher does the same wait first.
class SendJobLauncher : public SendJobStarter
{
public:
    // How long waitForAll() waits by default: a send makes at most a log-in and a submission
    // exchange with the gateway, each within the SMS component's time limit (30 s unless it
    // is configured otherwise), plus a margin for the rest of the job.
    static constexpr int kDefaultExitWaitMs = 65000;

    // window: the parent of the windows of sends to many recipients (may be null).
    explicit SendJobLauncher(QWidget *window = nullptr);
    ~SendJobLauncher() override;
    SendJobLauncher(const SendJobLauncher &) = delete;
    SendJobLauncher &operator=(const SendJobLauncher &) = delete;

    // Starts a job on a copy of data that reports through box; box must outlive the job, or
    // at least the next waitForAll(). After waitForAll() nothing is started.
    void start(const CSendMsgData &data, CMsgBoxDlg &box) override;
    void startThroughOutbox(const CSendMsgData &data, const OutboxDelivery &delivery, CMsgBoxDlg &box) override;

    // For the window thread at exit: waits for every running job, handling the window
    // thread's events meanwhile so that the jobs' reports appear and are answered, for at
    // most timeoutMs (a report being shown holds the wait until it is closed); a send to
    // many recipients is asked to stop first, the rest left queued. Then closes
    // the reports: a job still running after that shows none, and touches no box again
    // once this returns, so the dialogs may go. True when every job had finished.
    bool waitForAll(int timeoutMs = kDefaultExitWaitMs);

    // Jobs started and not yet finished.
    int runningCount() const;

private:
    void reapFinished();
    void run(std::unique_ptr<CVantiroThread> job);

    QWidget *m_window;
    std::shared_ptr<SendReportGate> m_gate;
    std::vector<std::unique_ptr<CVantiroThread>> m_jobs;
};
