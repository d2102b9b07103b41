#pragma once

#include <mutex>

// Holds the process-wide lock around reading, loading and first use of object libraries:
// the loader's library store is shared by every thread, and the first load of a library
// creates its root object. Recursive, so that a factory may itself create objects.
class LibraryLock
{
public:
    LibraryLock();

private:
    static std::recursive_mutex &mutex();

    std::lock_guard<std::recursive_mutex> m_guard;
};
