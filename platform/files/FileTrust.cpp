/*
 * Judges a file by its type, owner and mode bits and words the reason when it may not be used. The
 * public checks differ mainly in where the stat record comes from: a path, an open descriptor or a
 * FileState taken earlier. They all hand it to fileProblem, so one rule serves them all, and the
 * library check then puts the folders above the library through the same owner and mode test.
 */
#include "platform/files/FileTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(refusals, FileTrust::kRefusalCategory)

// Who may own a file that is used: the user, or root (a machine-wide installation).
QString ownerAndModeProblem(const struct stat &info)
{
    // With an effective uid of 1000, files of uid 1000 and uid 0 pass and one of uid 1001 does
    // not.
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return QStringLiteral("it belongs to another user (uid %1)").arg(info.st_uid);
    // Either bit is enough: mode 0664 fails on the group's bit, while 0644 and 0600 pass.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("other users may write it");
    return {};
}

QString fileProblem(const struct stat &info)
{
    // Tested before the regular-file check so that a link gets its own wording. A record from stat
    // describes the link's target and cannot match here.
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is not a regular file");
    return ownerAndModeProblem(info);
}

QString folderProblem(const QString &folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QStringLiteral("its folder %1 cannot be examined").arg(folder);
    const QString problem = ownerAndModeProblem(info);
    return problem.isEmpty() ? QString() : QStringLiteral("of its folder %1: %2").arg(folder, problem);
}

} // namespace

QString FileTrust::settingsFileProblem(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("it does not exist");
    return fileProblem(info);
}

QString FileTrust::openFileProblem(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return QStringLiteral("it cannot be examined");
    return fileProblem(info);
}

QString FileTrust::entryProblem(const FileState &entry)
{
    struct stat info {};
    // Only the fields that fileProblem reads are filled in; a new test there on another field
    // would see zero here.
    info.st_mode = entry.mode;
    info.st_uid = entry.owner;
    return fileProblem(info);
}

QString FileTrust::libraryProblem(const QString &path, const QString &installDir)
{
    const QString root = QDir::cleanPath(QFileInfo(installDir).absoluteFilePath());
    QString folder = QFileInfo(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).path();
    // The slash is part of the prefix: with root /opt/app, /opt/app/Plugins is inside and
    // /opt/app2 is not.
    if (folder != root && !folder.startsWith(root + QLatin1Char('/')))
        return QStringLiteral("it is outside the installation %1").arg(root);
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("it cannot be examined");
    QString problem = fileProblem(info);
    // The prefix test above means that going up parent by parent meets root, which ends the walk
    // after root itself was checked. The first problem found ends it sooner.
    for (; problem.isEmpty(); folder = QFileInfo(folder).path()) {
        problem = folderProblem(folder);
        if (folder == root)
            break;
    }
    return problem;
}

void FileTrust::reportRefused(const QString &what, const QString &path, const QString &problem)
{
    qCWarning(refusals).noquote() << QStringLiteral("%1 %2 is not used: %3").arg(what, path, problem);
}
