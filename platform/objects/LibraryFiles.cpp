/*
 * Walks a folder tree with the system's directory calls and gathers the files whose names Qt takes
 * for libraries. collect calls itself for subfolders and adds to one shared list, which below
 * sorts once at the end because readdir promises no order.
 */
#include "platform/objects/LibraryFiles.h"

#include <QFile>
#include <QLibrary>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// The entry's type without following a link (the directory's own record when it has one).
unsigned char typeOf(const struct dirent &entry, const QByteArray &path)
{
    // Some file systems give no type here; only then is the extra lstat needed.
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return DT_UNKNOWN;
    return S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : S_ISLNK(info.st_mode) ? DT_LNK : DT_UNKNOWN;
}

bool linksToFile(const QByteArray &path)
{
    struct stat info {};
    // A dangling link makes stat fail, and a link to a folder is not a regular file, so neither
    // counts.
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

void collect(const QByteArray &folder, QStringList &libraries)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const struct dirent *entry = ::readdir(dir)) {
        // This also passes over "." and "..", which would otherwise make the recursion endless.
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        const unsigned char type = typeOf(*entry, path);
        if (type == DT_DIR) {
            collect(path, libraries);
        } else if (type == DT_REG || (type == DT_LNK && linksToFile(path))) {
            const QString name = QFile::decodeName(path);
            if (QLibrary::isLibrary(name))
                libraries.append(name);
        }
    }
    ::closedir(dir);
}

} // namespace

QStringList LibraryFiles::below(const QString &folder)
{
    QStringList libraries;
    collect(QFile::encodeName(folder), libraries);
    libraries.sort();
    return libraries;
}
