#pragma once

#include "shared/msgbox/MsgBoxResponder.h"

#include <QList>
#include <QMutex>

class QThread;

// A message box responder for tests: installed for its lifetime, it records every request
// (with the owner and the thread it was answered on) and answers from a script, then with a
// default answer. It can hold each request for a while in a nested event loop, as a modal
// box would, so that overlapping requests show up in maxConcurrent().
class RecordingResponder : public MsgBoxResponder
{
public:
    struct Call {
        MsgBoxRequest request;
        QWidget *owner = nullptr;
        QThread *thread = nullptr;
    };

    RecordingResponder();
    ~RecordingResponder() override;

    // Answers given in order to the next requests; then defaultAnswer (1 unless set).
    void setAnswers(const QList<int> &answers);
    void setDefaultAnswer(int answer);
    // Keeps each request open for holdMs milliseconds, running events meanwhile.
    void setHoldMs(int holdMs);

    QList<Call> calls() const;
    // The most requests that were ever being answered at the same time.
    int maxConcurrent() const;

    int respond(const MsgBoxRequest &request, QWidget *owner) override;

private:
    mutable QMutex m_mutex;
    QList<Call> m_calls;
    QList<int> m_answers;
    int m_defaultAnswer = 1;
    int m_holdMs = 0;
    int m_open = 0;
    int m_maxOpen = 0;
};
