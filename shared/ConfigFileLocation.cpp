#include "shared/ConfigFileLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

namespace {

// True when this user is refused writing at path (its permissions, a read-only file
// system); a path that is missing or cannot be reached is not refused here.
bool writeRefused(const QString &path)
{
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0)
        return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

// A missing folder is no installation to stand in for: such a path is used as it is.
bool userMayReplace(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    if (!QFileInfo(folder).isDir())
        return true;
    return !writeRefused(folder) && !writeRefused(path);
}

} // namespace

QString ConfigFileLocation::userCopyOf(const QString &path)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/Corvisk/VirtualStore") + QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

ConfigFileLocation ConfigFileLocation::of(const QString &path)
{
    ConfigFileLocation location;
    location.m_readPath = path;
    location.m_writePath = path;
    if (path.isEmpty() || userMayReplace(path))
        return location;
    const QString copy = userCopyOf(path);
    if (copy.isEmpty())
        return location;
    location.m_writePath = copy;
    const QFileInfo copyInfo(copy);
    if (copyInfo.exists() || copyInfo.isSymLink())
        location.m_readPath = location.m_writePath;
    return location;
}
