/*
 * Takes one process-wide mutex for as long as a LibraryLock lives.
 */
#include "platform/objects/LibraryLock.h"

LibraryLock::LibraryLock()
    : m_guard(mutex())
{
}

std::recursive_mutex &LibraryLock::mutex()
{
    static std::recursive_mutex lock;
    return lock;
}
