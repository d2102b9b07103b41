/*
 * Answers message box requests from a script and tracks how many are open at once. The mutex
 * guards the script, the records and the counters, as requests may come from several threads.
 */
#include "tests/support/RecordingResponder.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

RecordingResponder::RecordingResponder()
{
    MsgBoxResponder::install(this);
}

RecordingResponder::~RecordingResponder()
{
    MsgBoxResponder::install(nullptr);
}

void RecordingResponder::setAnswers(const QList<int> &answers)
{
    QMutexLocker lock(&m_mutex);
    m_answers = answers;
}

void RecordingResponder::setDefaultAnswer(int answer)
{
    QMutexLocker lock(&m_mutex);
    m_defaultAnswer = answer;
}

void RecordingResponder::setHoldMs(int holdMs)
{
    QMutexLocker lock(&m_mutex);
    m_holdMs = holdMs;
}

QList<RecordingResponder::Call> RecordingResponder::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

int RecordingResponder::maxConcurrent() const
{
    QMutexLocker lock(&m_mutex);
    return m_maxOpen;
}

int RecordingResponder::respond(const MsgBoxRequest &request, QWidget *owner)
{
    int holdMs = 0;
    int answer = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({request, owner, QThread::currentThread()});
        // A second request arriving while the first is held raises m_open from 1 to 2, and the
        // maximum with it.
        m_maxOpen = qMax(m_maxOpen, ++m_open);
        holdMs = m_holdMs;
        answer = m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
    }
    // The lock is released by now: a request made from the nested loop would otherwise block on
    // the mutex its own thread holds.
    if (holdMs > 0) {
        QEventLoop loop;
        QTimer::singleShot(holdMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QMutexLocker lock(&m_mutex);
    --m_open;
    return answer;
}
