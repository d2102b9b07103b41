#pragma once

#include "outbox/status/StatusSchedule.h"

#include <QString>
#include <QThread>

#include <memory>

class Outbox;
class ReportReceiver;
class StatusPoller;

// Works the outbox while a program runs, on a thread of its own with its own event loop:
// every few seconds (and at once when woken) it marks the parts of senders that are gone
// unknown, sends each message kept for a time that has come to its queued recipients one by
// one at its gateway's rate (as vantiro outbox resume does), and asks the first gateway
// about the parts it accepted whose status is due. While Kannel is the configured gateway it
// also receives Kannel's delivery reports at the address Config.xml gives them. Messages
// kept for no time are left to the sender that keeps them, so a bulk send under way
// elsewhere is never doubled. The outbox is opened on the thread, and opening is tried again
// each round until it works.
class OutboxRunner : public QThread
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 5000;

    OutboxRunner(QString outboxPath, QString installDir);
    // Stops and waits.
    ~OutboxRunner() override;

    // Before start(): the time between rounds, and the schedule of status questions.
    void setInterval(int ms) { m_intervalMs = ms; }
    void setStatusSchedule(const StatusSchedule &schedule) { m_schedule = schedule; }

    // Starts a round now rather than at the next tick. Thread-safe.
    void wake();
    // Ends the runner after the call under way (the recipients after it stay queued) and
    // returns once its thread has ended. requestInterruption() alone ends it the same way
    // without waiting.
    void stop();

signals:
    // After each round: the scheduled messages it sent, and why the outbox could not be
    // used or the reports cannot be received, when so.
    void roundDone(int messages, const QString &problem);
    // Asks the thread for a round (see wake()).
    void woken();

protected:
    void run() override;

private:
    struct Work;
    void round(Work &work);
    int sendScheduled(Outbox &outbox);
    // The receiver of Kannel's reports when Kannel is the configured gateway; null
    // otherwise, or with the reason in `problem` when it cannot listen.
    std::unique_ptr<ReportReceiver> receiveReports(Outbox &outbox, QString *problem) const;

    const QString m_outboxPath;
    const QString m_installDir;
    int m_intervalMs = kIntervalMs;
    StatusSchedule m_schedule;
};
