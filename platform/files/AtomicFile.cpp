#include "platform/files/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 64;

QString typeRefusal(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("it is a symbolic link, which is not followed");
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket");
    return S_ISREG(mode) ? QString() : QStringLiteral("it is not a regular file");
}

// Another user's file in a shared sticky folder: the name is theirs to choose.
bool isOthersInSharedFolder(const QByteArray &folder, const struct stat &file)
{
    if (file.st_uid == ::geteuid())
        return false;
    struct stat info {};
    return ::stat(folder.constData(), &info) == 0 && (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
}

// What stands at a path, and why it may not be written (empty when it may).
struct Target {
    bool exists = false;
    struct stat info {};
    QString refusal;
};

Target inspect(const QString &path)
{
    Target target;
    if (::lstat(QFile::encodeName(path).constData(), &target.info) != 0) {
        if (errno != ENOENT)
            target.refusal = qt_error_string(errno);
        return target;
    }
    target.exists = true;
    target.refusal = typeRefusal(target.info.st_mode);
    if (target.refusal.isEmpty() && isOthersInSharedFolder(QFile::encodeName(QFileInfo(path).absolutePath()), target.info))
        target.refusal = QStringLiteral("it belongs to another user and lies in a folder that everyone may write to");
    return target;
}

// A new file beside the target, created exclusively so that nothing already there is used.
int createSibling(const QString &path, mode_t mode, QByteArray *name)
{
    const QFileInfo target(path);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *name = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
                                  + QString::number(QRandomGenerator::global()->generate64(), 36));
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// 0 when every byte reached the file (and, with sync, the file the disk), else the errno of
// the failure.
int writeOut(int fd, QByteArrayView bytes, bool sync)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        done += written;
    }
    // File systems that cannot sync (EINVAL) hold nothing unwritten to report.
    if (sync && ::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    // A file flushed later has its writing to disk started now, so that the flush finds
    // little left to wait for; a failure here only means the flush does all of it.
    if (!sync)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return 0;
}

// Writes bytes to a new file beside path, synced to disk when asked; the errno of a failure,
// after which nothing is left beside path.
int writeBeside(const QString &path, QByteArrayView bytes, std::optional<mode_t> newFileMode, bool sync,
                const Target &target, QByteArray *sibling)
{
    const int fd = createSibling(path, 0666, sibling);
    if (fd < 0)
        return errno;
    const std::optional<mode_t> mode = target.exists ? target.info.st_mode & 0777 : newFileMode;
    int error = mode && ::fchmod(fd, *mode) != 0 ? errno : writeOut(fd, bytes, sync);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(sibling->constData());
    return error;
}

} // namespace

QString AtomicFile::write(const QString &path, QByteArrayView bytes, std::optional<mode_t> newFileMode)
{
    const Target target = inspect(path);
    if (!target.refusal.isEmpty())
        return target.refusal;
    Staged staged{path, {}};
    const int error = writeBeside(path, bytes, newFileMode, true, target, &staged.sibling);
    return error != 0 ? qt_error_string(error) : putInPlace(staged);
}

QString AtomicFile::stage(const QString &path, QByteArrayView bytes, Staged *staged, std::optional<mode_t> newFileMode)
{
    const Target target = inspect(path);
    if (!target.refusal.isEmpty())
        return target.refusal;
    staged->path = path;
    const int error = writeBeside(path, bytes, newFileMode, false, target, &staged->sibling);
    return error != 0 ? qt_error_string(error) : QString();
}

QString AtomicFile::putInPlace(const Staged &staged)
{
    if (::rename(staged.sibling.constData(), QFile::encodeName(staged.path).constData()) == 0)
        return {};
    const int error = errno;
    ::unlink(staged.sibling.constData());
    return qt_error_string(error);
}
