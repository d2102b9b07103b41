#pragma once

#include "platform/objects/ClassRegistry.h"
#include "platform/objects/DispatchObject.h"
#include "platform/objects/ObjectStatus.h"

#include <QString>

class QWidget;

// Creation of objects by ProgID or class id from the object libraries of one installation,
// and the per-thread begin/end of the object services' use.
//
// Libraries are loaded on the first creation of one of their classes and stay loaded for
// the rest of the process, so objects created from them never outlive their code.
class ObjectServices
{
public:
    // Scans the installation (see ClassRegistry). installDir comes from the installation
    // path lookup; an empty one offers no classes.
    explicit ObjectServices(const QString &installDir);

    // Creates an object of the class named by ProgID or class id into object (emptied
    // first). Controls are created as children of parentForControls. Statuses:
    // ClassNotRegistered (not found), LibraryLoadFailed (the library cannot be loaded),
    // NoInterface (the library is not an object library, or its factory gives nothing),
    // OutOfMemory, Failed (the factory threw). On failure, error (when given) receives a
    // readable reason, for a library that cannot be loaded the loader's own message.
    HResult create(const QString &progIdOrClassId, DispatchObject &object,
                   QWidget *parentForControls = nullptr, QString *error = nullptr) const;

    // The classes this installation offers.
    const ClassRegistry &registry() const { return m_registry; }

    // Begins the calling thread's use of the object services: Ok the first time,
    // AlreadyInUse when the thread has already begun (each begin needs its end).
    static HResult beginThreadUse();
    // Ends one begin of the calling thread; an end without a begin does nothing.
    static void endThreadUse();
    // True between the calling thread's first begin and its matching end.
    static bool isThreadInUse();

private:
    HResult instantiate(const ClassEntry &entry, DispatchObject &object,
                        QWidget *parentForControls, QString *error) const;

    ClassRegistry m_registry;
};
