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

    // True when the mutex was taken (false without a runtime directory or with a bad name).
    bool isLocked() const { return m_mutex.isLocked(); }

private:
    NamedMutex m_mutex;
};
