/*
 * Turns the result of stat, lstat or fstat into one comparable snapshot of a file, with its times
 * as nanoseconds since the epoch.
 */
#include "platform/files/FileState.h"

#include <QFile>

#include <ctime>
#include <sys/stat.h>

namespace {

constexpr qint64 kNsPerSecond = 1000000000;

qint64 nanoseconds(const timespec &time)
{
    // Widened before multiplying; 2 s and 5 ns give 2000000005.
    return qint64(time.tv_sec) * kNsPerSecond + time.tv_nsec;
}

FileState stateOf(const struct stat &info)
{
    return FileState{info.st_dev,  info.st_ino,  info.st_mode,           info.st_uid,
                     info.st_gid,  info.st_size, nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

} // namespace

std::optional<FileState> FileState::of(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return stateOf(info);
}

// Describes a symbolic link itself, where of() describes the file it leads to.
std::optional<FileState> FileState::ofEntry(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return stateOf(info);
}

std::optional<FileState> FileState::ofOpen(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return stateOf(info);
}

bool FileState::settledBefore(qint64 now) const
{
    // Exactly one second is not enough: with now at 5000000000, a change at 4000000000 is
    // unsettled and one at 3999999999 is settled.
    return modifiedNs < now - kNsPerSecond;
}

qint64 FileState::nowNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}
