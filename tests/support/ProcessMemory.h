#pragma once

#include <cstddef>

// What the test process holds in memory that is not backed by a file: the heap, anonymous
// mappings and thread stacks (regions above 1 GiB, a sanitizer's shadow, are left out). Read through /proc/self/mem, so memory the allocator has
// released but not returned is seen too, and a sanitizer's poisoning does not stop the read.
class ProcessMemory
{
public:
    // How often the bytes [needle, needle + size) occur there. Keep the needle itself in
    // static storage (a string literal), or it finds itself.
    static std::size_t count(const void *needle, std::size_t size);
};
