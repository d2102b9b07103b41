#pragma once

#include <QThread>

// The main program's worker-thread base: a thread that runs its work once, after a start-up
// step that always succeeds. Whoever starts it keeps it and deletes it once it has finished.
class CVantiroThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

    // Asks the work to end early where it can, leaving undone what it has not begun; a
    // thread whose work is one step ignores it. Thread-safe.
    virtual void requestStop() {}

protected:
    // The thread's start-up step, run on the thread before its work. True.
    virtual bool InitInstance();
    // The thread's work, run once on the thread.
    virtual void Run() = 0;

private:
    void run() final;
};
