#pragma once

#include "platform/objects/ClassEntry.h"

#include <QList>
#include <QString>

#include <optional>

// The classes an installation offers. Built by scanning Plugins/, Controls/ and Components/
// below the installation directory, recursively, for Qt plugin libraries and reading each
// library's metadata ({"Classes": [{"ProgID": ..., "CLSID": ...}]}) without loading it
// (see LibraryFiles and LibraryClasses: what a library lists is read again only once the
// file changed; the folders are listed and every library checked on each scan).
// An empty installation directory (a failed path lookup) offers no classes; nothing below
// the current directory is ever scanned in its place. A library that another user could
// have planted or changed (see FileTrust: it or a folder from its own up to the installation
// directory belongs to another user or may be written by group or others) offers nothing
// and is never loaded; a warning names it.
class ClassRegistry
{
public:
    explicit ClassRegistry(const QString &installDir);

    // The class named by a ProgID (any case) or by a class id in braces (any case). When
    // several libraries list the same class, the first in scan order (Plugins, Controls,
    // Components; paths sorted within each) wins.
    std::optional<ClassEntry> find(const QString &progIdOrClassId) const;

    // Every class found, in scan order.
    const QList<ClassEntry> &classes() const { return m_classes; }

private:
    void scanFolder(const QString &folder);
    void readLibrary(const QString &path);

    QString m_installDir;
    QList<ClassEntry> m_classes;
};
