/*
 * Takes the mutex when constructed; destroying the member releases it.
 */
#include "platform/sync/NamedMutexLocker.h"

NamedMutexLocker::NamedMutexLocker(const QString &name) : m_mutex(name)
{
    m_mutex.lock();
}
