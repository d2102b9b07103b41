#pragma once

#include "platform/objects/ClassEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The classes an installation offers. Found by scanning Plugins/, Controls/ and Components/
// below the installation directory, recursively, for Qt plugin libraries and reading each
// library's metadata ({"Classes": [{"ProgID": ..., "CLSID": ...}]}) without loading it
// (see LibraryFiles and LibraryClasses: what a library lists is read again only once the
// file changed). The scan goes only as far as it must: find reads the libraries in scan
// order until one lists the class, so creating a plug-in's object reads that plug-in's
// library and none after it; classes reads them all. A folder is listed when the scan
// reaches it, and every library is checked each time a registry reads it. One registry
// serves one thread at a time.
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
    const QList<ClassEntry> &classes() const;

private:
    // Reads the next library in scan order; false when every library has been read.
    bool readNext() const;
    void readLibrary(const QString &path) const;

    QString m_installDir;
    // The scan so far: the folders listed, the libraries of the last one not yet read and
    // the classes of those read.
    mutable qsizetype m_foldersListed = 0;
    mutable QStringList m_unread;
    mutable QList<ClassEntry> m_classes;
};
