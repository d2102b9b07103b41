/*
 * Keeps boxes apart with a busy flag instead of a held mutex: show() claims the flag, runs the box
 * unlocked and clears it, while close() waits for it to clear.
 */
#include "messaging/job/SendReportGate.h"

#include "shared/msgbox/MsgBoxDlg.h"

int SendReportGate::show(CMsgBoxDlg &box, const QString &title, const QString &heading, const QString &message,
                         int buttons, int picture)
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy || m_closed; });
        if (m_closed)
            return MsgBoxAnswer::Second;
        m_busy = true;
    }
    // Runs without the mutex, or close() and isClosed() would block for as long as the box is
    // open.
    const int answer = box.Show(title, heading, message, buttons, picture);
    const std::lock_guard lock(m_mutex);
    m_busy = false;
    // Wakes all, since waiting jobs and close() share this condition.
    m_changed.notify_all();
    return answer;
}

void SendReportGate::close()
{
    std::unique_lock lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
    if (!m_busy)
        return;
    CMsgBoxDlg::setWorkersAnswered(false);
    m_changed.wait(lock, [this] { return !m_busy; });
}

bool SendReportGate::isClosed() const
{
    const std::lock_guard lock(m_mutex);
    return m_closed;
}
