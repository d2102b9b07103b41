#pragma once

#include <QString>

// A system-wide mutex that processes (and threads of one process) meet at by name.
//
// It is an exclusive flock(2) on a lock file named after the mutex in the per-user runtime
// directory. Where there is no usable one (XDG_RUNTIME_DIR is not set, names a missing
// folder or one that is not the user's), the lock files are in the private folder "vantiro-locks" of the
// user's cache directory, created with mode 0700 and never reached through a link. Every
// lock() opens its own descriptor, so two objects of the same name exclude each other in one
// process just as in two. The lock goes away with its holder: closing the descriptor, or the
// death of the process, releases it. Not recursive: lock() on an object that holds the
// mutex changes nothing, and one unlock() releases it. Two objects of one name on one thread
// wait for each other for ever.
class NamedMutex
{
public:
    // name may contain no '/'; the lock file is never removed.
    explicit NamedMutex(const QString &name);
    ~NamedMutex();

    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

    // Waits without a time limit until the mutex is held. Returns false when the lock file
    // cannot be opened or locked (no folder for it, a bad name, a symbolic link in its
    // place); nothing is held then.
    bool lock();
    // Releases the mutex if this object holds it.
    void unlock();
    // True while this object holds the mutex.
    bool isLocked() const { return m_fd >= 0; }

    // The lock file that stands for the mutex (empty for a bad name or with neither a runtime
    // nor a cache directory).
    QString lockFilePath() const;

private:
    QString m_name;
    int m_fd = -1;
};
