#pragma once

#include <QString>

// One class that an object library serves, as its metadata lists it.
struct ClassEntry
{
    QString progId;      // e.g. "Plugins.CKL"; may be empty
    QString classId;     // e.g. "{FB6FC7AC-79D5-48F8-9B5D-AFD6E0977340}" as written; may be empty
    QString libraryPath; // absolute path of the library file

    // The name to hand to the library's factory: the ProgID, or the class id when the
    // metadata gives no ProgID.
    QString factoryName() const { return progId.isEmpty() ? classId : progId; }
};
