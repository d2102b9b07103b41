#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <sys/resource.h>

// Writes tried on a disk that is full, in a child process so that neither the limit nor the
// mount reaches the test itself. Two kinds: a file size limit (RLIMIT_FSIZE with SIGXFSZ
// ignored, so a write past it fails with EFBIG instead of ending the process), which any
// user can have, and a tmpfs of a few pages filled to the last byte (ENOSPC), mounted in a
// mount namespace of the child's own, which needs the right to mount.
class FullDisk
{
public:
    enum class Kind { FileSizeLimit, TinyTmpfs };

    struct Outcome {
        QString error;                   // what the write reported; empty when it reported success
        QMap<QString, QByteArray> files; // the folder's files afterwards by relative path, the filler left out
    };

    static const char *name(Kind kind);

    // The kinds this process can have: the file size limit always, the tmpfs where mounting
    // one is allowed (the first call says so on standard output when it is not).
    static QList<Kind> kinds();

    // In a child: prepare(folder) on a disk with room, then the disk is made full and
    // write(folder) runs; the outcome comes back. A child that does not finish is a test
    // failure.
    static Outcome run(Kind kind, const std::function<void(const QString &folder)> &prepare,
                       const std::function<QString(const QString &folder)> &write);

    // For a program a test starts, between fork and exec: files grow to at most limit
    // bytes, and a write beyond fails instead of ending the process.
    static void limitFileSize(rlim_t limit);
};
