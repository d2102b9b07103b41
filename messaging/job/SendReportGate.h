#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>

class CMsgBoxDlg;

// The send jobs' way to their reports: one report at a time across all jobs, whichever
// dialog's box each goes to, until the gate is closed. Once close() has returned no job
// touches a box again, so the dialogs that own the boxes may go.
class SendReportGate
{
public:
    // Shows the report in box after any other job's report has been closed, and returns
    // the box's answer; 2 without a box once the gate is closed (also while waiting).
    int show(CMsgBoxDlg &box, const QString &title, const QString &heading, const QString &message,
             int buttons, int picture);

    // Lets no further report through, stops the window thread answering workers' boxes that
    // it has not opened yet, and returns once no job is inside a box any more.
    void close();
    bool isClosed() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_busy = false;
    bool m_closed = false;
};
