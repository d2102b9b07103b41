#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <sys/types.h>

// Writing a file whole or not at all. The bytes go to a new file beside the target, every
// write, the flush to disk and the close are checked, and only then is the new file renamed
// over the target. On any failure (a full disk, a file size limit, an I/O error) the new file
// is removed and the target stays exactly as it was, or absent when it was.
//
// Only a regular file is replaced, and the rename replaces the name itself: a symbolic link,
// a FIFO, a device, a socket or a folder at the path is refused, never followed or written
// through. In a folder that everyone may write to and that has the sticky bit (such as /tmp),
// a file that belongs to another user is refused as well: there the name was chosen by them.
//
// A replaced file keeps its permission bits; a new one gets the mode asked for whatever the
// umask, or 0666 less the umask when none is asked for.
class AtomicFile
{
public:
    // Creates or replaces path with bytes. Returns why nothing was written (a refusal such as
    // "it is a symbolic link, which is not followed", or the system's error text), empty on
    // success.
    static QString write(const QString &path, QByteArrayView bytes, std::optional<mode_t> newFileMode = std::nullopt);

    // A new file written in full beside its target, not yet flushed to disk nor in place.
    struct Staged {
        QString path;
        QByteArray sibling; // the new file's own name
    };
    // The first half of write() without the flush to disk, for writers that flush many files
    // at once: on success staged names the new file, whose writing to disk has been started.
    // Returns why nothing was written.
    static QString stage(const QString &path, QByteArrayView bytes, Staged *staged,
                         std::optional<mode_t> newFileMode = std::nullopt);
    // The second half: renames the staged file over its target, which the caller has made
    // durable first. Returns why it could not, after which the staged file is gone.
    static QString putInPlace(const Staged &staged);
};
