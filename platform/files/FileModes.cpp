/*
 * Creates folders and empty files with exact permission bits by setting the mode again after
 * creation, and leaves the mode of whatever already exists alone.
 */
#include "platform/files/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileModes::makeFolders(const QString &folder, mode_t mode)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    const QString parent = QFileInfo(path).path();
    // mkdir makes one level only, so parents come first; the recursion ends at an existing folder
    // or at the root, its own parent.
    if (parent != path && !makeFolders(parent, mode))
        return false;
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), mode) != 0)
        return errno == EEXIST && QFileInfo(path).isDir();
    // mkdir takes the umask off; the mode is set again as asked.
    return ::chmod(name.constData(), mode) == 0;
}

bool FileModes::makeFile(const QString &path, mode_t mode)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return errno == EEXIST;
    const bool ok = ::fchmod(fd, mode) == 0;
    // close() comes first in the test so that the descriptor is released even when fchmod failed.
    return ::close(fd) == 0 && ok;
}
