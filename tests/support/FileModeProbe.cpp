/*
 * Reads a path's mode bits, setuid, setgid and sticky included, with lstat, and swaps the umask
 * for a scope.
 */
#include "tests/support/FileModeProbe.h"

#include <QFile>

#include <sys/stat.h>

mode_t FileModeProbe::of(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

FileModeProbe::Umask::Umask(mode_t mask) : m_previous(::umask(mask)) {}

FileModeProbe::Umask::~Umask()
{
    ::umask(m_previous);
}
