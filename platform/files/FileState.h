#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// One state of a file as the file system reports it: which file it is (device and inode),
// its type and mode, owner, size, and the times of its last change of content and of
// status to the nanosecond. Whatever writes, replaces, renames over, chmods or chowns the
// file gives another state.
struct FileState
{
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    // The state of the file at path, a link followed; none when it cannot be examined.
    static std::optional<FileState> of(const QString &path);
    // The same for the entry at path itself: a link is not followed.
    static std::optional<FileState> ofEntry(const QString &path);
    // The same for a file already open.
    static std::optional<FileState> ofOpen(int fd);

    // True when the content was last changed more than a second before nowNs (the real-time
    // clock in nanoseconds): file systems stamp changes with a coarse clock, so a change
    // right after a state was seen could leave its times as they were; a state that is
    // not settled is no proof that the file is still the same.
    bool settledBefore(qint64 nowNs) const;

    // The real-time clock in nanoseconds, as settledBefore takes it.
    static qint64 nowNs();

    bool operator==(const FileState &) const = default;
};
