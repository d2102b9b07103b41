#pragma once

#include <QString>

// Names a running process so that another one can tell later whether it still runs: its
// process id and the time it started (a reused id gets another start time). The outbox
// marks each part it submits with its sender's name; a part whose sender is gone was
// interrupted.
class SenderProcess
{
public:
    // This process's name, e.g. "4711:123456".
    static QString current();
    // True while the named process runs; true as well when that cannot be known, so that a
    // part is never taken for interrupted on a guess.
    static bool isAlive(const QString &name);

private:
    static QString startTime(qint64 pid);
};
