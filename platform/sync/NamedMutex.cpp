#include "platform/sync/NamedMutex.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool validName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
           && name != QLatin1String("..");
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
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !validName(m_name))
        return {};
    return dir + QStringLiteral("/vantiro-") + m_name + QStringLiteral(".lock");
}

bool NamedMutex::lock()
{
    if (m_fd >= 0)
        return true;
    const QString path = lockFilePath();
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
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
