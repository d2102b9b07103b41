#include "shared/Logger.h"

#include "platform/sync/NamedMutexLocker.h"
#include "shared/InstallPath.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMutexName = QStringLiteral("LogMutex");

// Threads of one process write one line at a time, reading the local time inside the lock:
// the C library's time zone state is not safe to refresh from several threads at once, and
// the stamps of one process then follow the order of the file.
std::mutex &processLock()
{
    static std::mutex lock;
    return lock;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

Logger::Logger(Owner owner) : m_filePath(pathFor(owner)) {}

Logger::Logger(const QString &filePath) : m_filePath(filePath) {}

QString Logger::pathFor(Owner owner)
{
    if (owner == Owner::Wizard) {
        const QString dir = GetInstallPath(QString::fromUtf16(kWizardLogProductName));
        // The wizard's entry is used exactly as stored, without a separator.
        return dir.isEmpty() ? QString() : dir + QStringLiteral("logger.dmr");
    }
    return programFile(GetInstallPath());
}

QString Logger::programFile(const QString &installDir)
{
    return installDir.isEmpty() ? QString() : InstallFile(installDir, QStringLiteral("Data/logger.vtr"));
}

QByteArray Logger::FormatLine(const QDateTime &when, const QString &message, int code)
{
    const QString stamp = QLocale::c().toString(when, QStringLiteral("dd/MM/yy,HH:mm"));
    return (stamp + QStringLiteral(">>") + message + QLatin1Char(' ') + QString::number(code)).toUtf8()
           + QByteArrayLiteral("\r\n");
}

bool Logger::WriteLine(const QString &message, int code)
{
    // Logging is off while the file is missing: then nothing is formatted or locked.
    if (!isOn())
        return true;
    const std::lock_guard<std::mutex> guard(processLock());
    const QByteArray line = FormatLine(QDateTime::currentDateTime(), message, code);
    const NamedMutexLocker locker(kMutexName);
    appendToFile(line);
    return true;
}

bool Logger::isOn() const
{
    return !m_filePath.isEmpty() && ::access(QFile::encodeName(m_filePath).constData(), F_OK) == 0;
}

void Logger::appendToFile(const QByteArray &line) const
{
    // No O_CREAT: a missing file means logging is off. O_NOFOLLOW: a link in the file's
    // place is never followed, so no other file is appended to or emptied. O_NONBLOCK keeps
    // a FIFO in the file's place from stalling the caller; only a regular file of this
    // user is written.
    const int fd = ::open(QFile::encodeName(m_filePath).constData(),
                          O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        if (info.st_size > kMaxSize && ::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return;
        }
        writeAll(fd, line);
    }
    ::close(fd);
}
