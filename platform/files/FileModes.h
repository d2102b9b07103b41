#pragma once

#include <QString>

#include <sys/types.h>

// Folders and files created with the mode asked for, whatever the umask: what holds one
// user's settings or secrets is the user's alone, and what an installation shares with every
// user is readable by all and writable by its owner only.
class FileModes
{
public:
    static constexpr mode_t kPrivateFolder = 0700;
    static constexpr mode_t kPrivateFile = 0600;
    static constexpr mode_t kSharedFolder = 0755;
    static constexpr mode_t kSharedFile = 0644;

    // Creates folder and every missing folder above it with mode; folders that exist keep
    // theirs. True when folder is a folder afterwards.
    static bool makeFolders(const QString &folder, mode_t mode);

    // Creates an empty file of mode at path when nothing is there (a link in its place, even
    // a dangling one, is not followed), so that a writer that keeps an existing file's mode
    // (QSaveFile, QSettings) writes it with that mode. True when something is there after.
    static bool makeFile(const QString &path, mode_t mode);
};
