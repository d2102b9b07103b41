#include "platform/sync/NamedMutex.h"

#include "platform/files/FileModes.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool validName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

// Where the lock files are: the runtime directory, or where there is none, a private folder
// below the user's cache directory.
struct LockFolder
{
    QString path;
    bool isPrivate = false;
};

LockFolder lockFolder()
{
    // Without XDG_RUNTIME_DIR, Qt guesses a folder in /tmp and warns about it at every
    // lookup, that is at every log line: the private folder serves without a word.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return {runtime, false};
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    return {cache + QStringLiteral("/vantiro-locks"), true};
}

// Opens the private lock folder, creating it with mode 0700. A link in its place or a folder
// of another user is refused; others lose any access they had to a folder of our own.
int openPrivateFolder(const QString &path)
{
    if (!FileModes::makeFolders(QFileInfo(path).absolutePath(), FileModes::kPrivateFolder))
        return -1;
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    const bool usable = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid()
                        && ((info.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    if (!usable) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString lockFileName(const QString &name)
{
    return QStringLiteral("vantiro-") + name + QStringLiteral(".lock");
}

// Opens (creating) the lock file without following a link at its place.
int openLockFile(const LockFolder &folder, const QString &name)
{
    constexpr int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    if (!folder.isPrivate)
        return ::open(QFile::encodeName(folder.path + QLatin1Char('/') + lockFileName(name)).constData(), flags, 0600);
    const int folderFd = openPrivateFolder(folder.path);
    if (folderFd < 0)
        return -1;
    const int fd = ::openat(folderFd, QFile::encodeName(lockFileName(name)).constData(), flags, 0600);
    ::close(folderFd);
    return fd;
}

int lockExclusive(int fd)
{
    int result;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

NamedMutex::NamedMutex(const QString &name) : m_name(name) {}

NamedMutex::~NamedMutex()
{
    unlock();
}

QString NamedMutex::lockFilePath() const
{
    const LockFolder folder = lockFolder();
    if (folder.path.isEmpty() || !validName(m_name))
        return {};
    return folder.path + QLatin1Char('/') + lockFileName(m_name);
}

bool NamedMutex::lock()
{
    if (m_fd >= 0)
        return true;
    const LockFolder folder = lockFolder();
    if (folder.path.isEmpty() || !validName(m_name))
        return false;
    const int fd = openLockFile(folder, m_name);
    if (fd < 0)
        return false;
    if (lockExclusive(fd) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void NamedMutex::unlock()
{
    if (m_fd < 0)
        return;
    ::close(m_fd); // closing the only descriptor of this open file drops the lock
    m_fd = -1;
}
