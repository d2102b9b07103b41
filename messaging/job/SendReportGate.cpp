#include "messaging/job/SendReportGate.h"

#include "shared/msgbox/MsgBoxDlg.h"

int SendReportGate::show(CMsgBoxDlg &box, const QString &title, const QString &heading, const QString &message,
                         int buttons, int picture)
{
    {
        QMutexLocker lock(&m_mutex);
        while (m_busy && !m_closed)
            m_changed.wait(&m_mutex);
        if (m_closed)
            return MsgBoxAnswer::Second;
        m_busy = true;
    }
    const int answer = box.Show(title, heading, message, buttons, picture);
    QMutexLocker lock(&m_mutex);
    m_busy = false;
    m_changed.wakeAll();
    return answer;
}

void SendReportGate::close()
{
    QMutexLocker lock(&m_mutex);
    m_closed = true;
    m_changed.wakeAll();
    if (!m_busy)
        return;
    CMsgBoxDlg::setWorkersAnswered(false);
    while (m_busy)
        m_changed.wait(&m_mutex);
}

bool SendReportGate::isClosed() const
{
    QMutexLocker lock(&m_mutex);
    return m_closed;
}
