#include "shared/msgbox/MsgBoxDlg.h"

#include "shared/msgbox/MsgBoxResponder.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// How long the window thread waits between looks at a busy box while it keeps its events
// flowing (the box it waits for may need them).
constexpr int kWaitSliceMs = 10;

bool onWindowThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

CMsgBoxDlg::CMsgBoxDlg(QWidget *owner, MsgBoxLayout layout)
    : m_owner(owner)
    , m_layout(layout)
{
}

int CMsgBoxDlg::Show(const QString &title, const QString &heading, const QString &message,
                     int buttons, int picture)
{
    if (!QCoreApplication::instance())
        return MsgBoxAnswer::Second;
    const MsgBoxRequest request{title, heading, message, buttons, picture, m_layout};
    if (!waitForTurn())
        return MsgBoxAnswer::Second;
    const int answer = respondOnWindowThread(request);
    m_showing.unlock();
    return answer == MsgBoxAnswer::First ? MsgBoxAnswer::First : MsgBoxAnswer::Second;
}

bool CMsgBoxDlg::waitForTurn()
{
    if (!onWindowThread()) {
        m_showing.lock();
        return true;
    }
    // A worker's box shows on this thread, so the wait keeps events flowing. When this box
    // is open right now, this call runs inside the box's own event loop: the box cannot
    // close before the call returns, so waiting would never end.
    while (!m_showing.tryLock(kWaitSliceMs)) {
        if (m_open)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitSliceMs);
    }
    return true;
}

int CMsgBoxDlg::respondOnWindowThread(const MsgBoxRequest &request)
{
    int answer = MsgBoxAnswer::Second;
    const auto respond = [this, &request, &answer] {
        m_open = true;
        answer = MsgBoxResponder::current().respond(request, m_owner.data());
        m_open = false;
    };
    if (onWindowThread())
        respond();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), respond, Qt::BlockingQueuedConnection);
    return answer;
}
