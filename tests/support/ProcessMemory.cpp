#include "tests/support/ProcessMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

struct Region
{
    unsigned long begin = 0;
    unsigned long end = 0;
};

// Larger regions are a sanitizer's shadow memory, terabytes that are mostly never touched.
constexpr unsigned long kMaxRegion = 1ul << 30;

// The readable regions of /proc/self/maps without a file behind them.
std::vector<Region> anonymousRegions()
{
    std::vector<Region> regions;
    FILE *maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return regions;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        Region region;
        char perms[5] = {};
        unsigned long long offset = 0;
        unsigned inode = 0;
        int nameAt = 0;
        if (std::sscanf(line, "%lx-%lx %4s %llx %*s %u %n", &region.begin, &region.end, perms, &offset, &inode, &nameAt) < 5)
            continue;
        const std::string name = std::string(line + nameAt);
        const bool special = name.rfind("[v", 0) == 0; // [vvar], [vdso], [vsyscall]
        if (perms[0] == 'r' && inode == 0 && !special && region.end - region.begin <= kMaxRegion)
            regions.push_back(region);
    }
    std::fclose(maps);
    return regions;
}

} // namespace

std::size_t ProcessMemory::count(const void *needle, std::size_t size)
{
    const std::vector<Region> regions = anonymousRegions();
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0 || size == 0)
        return 0;
    // The window is a mapping of its own, read again with each region; the overlap of
    // size - 1 bytes finds a needle that straddles two reads.
    constexpr std::size_t kWindow = 1 << 20;
    void *window = ::mmap(nullptr, kWindow, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (window == MAP_FAILED) {
        ::close(mem);
        return 0;
    }
    auto *bytes = static_cast<char *>(window);
    const auto windowBegin = reinterpret_cast<unsigned long>(window);
    std::size_t found = 0;
    for (const Region &region : regions) {
        if (region.begin < windowBegin + kWindow && windowBegin < region.end)
            continue;
        for (unsigned long at = region.begin; at < region.end;) {
            const std::size_t want = std::min<std::size_t>(kWindow, region.end - at);
            const ssize_t got = ::pread(mem, bytes, want, off_t(at));
            if (got <= 0)
                break;
            const bool lastPiece = std::size_t(got) < want || at + std::size_t(got) >= region.end;
            // A hit that starts in the overlap is counted with the next piece.
            const std::size_t starts = lastPiece ? std::size_t(got) : std::size_t(got) - (size - 1);
            const char *const last = bytes + got;
            for (const char *hit = bytes; (hit = static_cast<const char *>(::memmem(hit, std::size_t(last - hit), needle, size)));
                 ++hit) {
                if (std::size_t(hit - bytes) < starts)
                    ++found;
            }
            if (lastPiece)
                break;
            at += starts;
        }
    }
    std::memset(window, 0, kWindow);
    ::munmap(window, kWindow);
    ::close(mem);
    return found;
}
