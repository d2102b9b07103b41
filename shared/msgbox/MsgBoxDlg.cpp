#include "shared/msgbox/MsgBoxDlg.h"

#include "shared/msgbox/MsgBoxResponder.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// How long the window thread waits between looks at a busy box while it keeps its events
// flowing (the box it waits for may need them), and how often a waiting worker looks
// whether the window thread still answers it.
constexpr int kWaitSliceMs = 10;

std::atomic<bool> g_workersAnswered{true};

bool onWindowThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A worker's request handed to the window thread. The worker may give up on it until the
// window thread has taken it; from then on the worker waits for the answer.
class WorkerRequest
{
public:
    // On the window thread: true when the request is still wanted, which commits the worker
    // to wait for its answer.
    bool take()
    {
        const std::lock_guard lock(m_mutex);
        if (m_state != State::Posted)
            return false;
        m_state = State::Taken;
        return true;
    }

    void answerWith(int answer)
    {
        const std::lock_guard lock(m_mutex);
        m_answer = answer;
        m_state = State::Answered;
        m_changed.notify_all();
    }

    void abandonIfPosted()
    {
        const std::lock_guard lock(m_mutex);
        if (m_state == State::Posted) {
            m_state = State::Abandoned;
            m_changed.notify_all();
        }
    }

    // On the worker: the answer, or 2 when the request was abandoned before the window thread
    // took it (the call discarded, or workers no longer answered).
    int waitForAnswer()
    {
        std::unique_lock lock(m_mutex);
        while (m_state == State::Posted || m_state == State::Taken) {
            if (m_state == State::Posted && !CMsgBoxDlg::workersAnswered())
                m_state = State::Abandoned;
            else
                m_changed.wait_for(lock, std::chrono::milliseconds(kWaitSliceMs));
        }
        return m_state == State::Answered ? m_answer : MsgBoxAnswer::Second;
    }

private:
    enum class State { Posted, Taken, Answered, Abandoned };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Posted;
    int m_answer = MsgBoxAnswer::Second;
};

} // namespace

CMsgBoxDlg::CMsgBoxDlg(QWidget *owner, MsgBoxLayout layout)
    : m_owner(owner)
    , m_layout(layout)
{
}

void CMsgBoxDlg::setWorkersAnswered(bool answered)
{
    g_workersAnswered.store(answered);
}

bool CMsgBoxDlg::workersAnswered()
{
    return g_workersAnswered.load();
}

int CMsgBoxDlg::Show(const QString &title, const QString &heading, const QString &message,
                     int buttons, int picture)
{
    if (!QCoreApplication::instance())
        return MsgBoxAnswer::Second;
    const MsgBoxRequest request{title, heading, message, buttons, picture, m_layout};
    if (!waitForTurn())
        return MsgBoxAnswer::Second;
    const int answer = onWindowThread() ? respond(request) : respondForWorker(request);
    m_showing.unlock();
    return answer == MsgBoxAnswer::First ? MsgBoxAnswer::First : MsgBoxAnswer::Second;
}

bool CMsgBoxDlg::waitForTurn()
{
    if (!onWindowThread()) {
        while (!m_showing.tryLock(kWaitSliceMs)) {
            if (!workersAnswered())
                return false;
        }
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

int CMsgBoxDlg::respond(const MsgBoxRequest &request)
{
    m_open = true;
    const int answer = MsgBoxResponder::current().respond(request, m_owner.data());
    m_open = false;
    return answer;
}

int CMsgBoxDlg::respondForWorker(const MsgBoxRequest &request)
{
    if (!workersAnswered())
        return MsgBoxAnswer::Second;
    const auto pending = std::make_shared<WorkerRequest>();
    // Dropped with the posted call: a call discarded unrun (the application going away)
    // abandons the request instead of leaving the worker waiting.
    std::shared_ptr<void> discardGuard(nullptr, [pending](void *) { pending->abandonIfPosted(); });
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this, pending, guard = std::move(discardGuard), request] {
        if (!pending->take())
            return; // the worker has gone on; this box may be gone too
        pending->answerWith(respond(request));
    }, Qt::QueuedConnection);
    return pending->waitForAnswer();
}
