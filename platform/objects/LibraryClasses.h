#pragma once

#include "platform/objects/ClassEntry.h"

#include <QList>
#include <QString>

// The classes an object library's metadata lists ({"Classes": [{"ProgID": ..., "CLSID":
// ...}]}), read from the file without loading it. What was read is kept with the state of
// the file (see FileState) and read again as soon as that state differs; a file changed
// within the last second is read every time. Whether the library may be used at all is
// the caller's check, made before every read. Safe to use from any thread.
class LibraryClasses
{
public:
    static QList<ClassEntry> of(const QString &path);
};
