#pragma once

#include "platform/sync/NamedMutex.h"

// Holds a named mutex for the lifetime of the object.
class NamedMutexLocker
{
public:
    // Waits for the mutex of that name; see NamedMutex::lock for when it is not taken.
    explicit NamedMutexLocker(const QString &name);
    ~NamedMutexLocker() = default;

    NamedMutexLocker(const NamedMutexLocker &) = delete;
    NamedMutexLocker &operator=(const NamedMutexLocker &) = delete;

    // True when the mutex was taken (false with a bad name or no folder for its lock file).
    bool isLocked() const { return m_mutex.isLocked(); }

private:
    NamedMutex m_mutex;
};
