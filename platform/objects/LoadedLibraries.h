#pragma once

#include <QObject>
#include <QString>

// The root objects of the object libraries loaded so far. A library stays loaded for the
// rest of the process, so the root found for a path is handed out again while the file at
// that path (a link followed) is the same one, unchanged (see FileState): only a library's
// first use, or its first use after the file changed, resolves the path and asks the
// loader. To be called with LibraryLock held.
class LoadedLibraries
{
public:
    // The root object of the library at path, loading it when needed; null with the
    // loader's reason in *error when it cannot be loaded.
    static QObject *rootOf(const QString &path, QString *error);
};
