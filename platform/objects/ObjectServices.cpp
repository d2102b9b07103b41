/*
 * Turns a class name into a live object. create asks the registry which library lists the class;
 * instantiate gets that library's root object, casts it to ObjectFactory, has it build the object
 * and wraps the result for the caller. A step that fails returns a status of its own and puts the
 * reason in error. Apart from this, a count for each thread keeps track of nested begin and end of
 * use.
 */
#include "platform/objects/ObjectServices.h"

#include "platform/objects/LibraryLock.h"
#include "platform/objects/LoadedLibraries.h"
#include "platform/objects/ObjectFactory.h"

#include <QCoreApplication>
#include <QThread>

#include <new>

namespace {

thread_local int t_useCount = 0;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A library's root object is created by the first thread that loads it; it is handed to
// the application's thread so that it never belongs to a thread that has finished.
void adoptRoot(QObject *root)
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Qt lets an object be pushed to another thread only from the thread it lives on, hence the
    // first comparison. Once moved, the root fails that test on worker threads and stays where it
    // is.
    if (app && root->thread() == QThread::currentThread() && root->thread() != app->thread())
        root->moveToThread(app->thread());
}

} // namespace

ObjectServices::ObjectServices(const QString &installDir)
    : m_registry(installDir)
{
}

HResult ObjectServices::create(const QString &progIdOrClassId, DispatchObject &object,
                               QWidget *parentForControls, QString *error) const
{
    // Deletes what the caller's wrapper held, so after a failed create it is empty and not left
    // with the former object.
    object = DispatchObject();
    const std::optional<ClassEntry> entry = m_registry.find(progIdOrClassId);
    if (!entry) {
        setError(error, QStringLiteral("No object library serves the class \"%1\".").arg(progIdOrClassId));
        return ObjectStatus::ClassNotRegistered;
    }
    return instantiate(*entry, object, parentForControls, error);
}

HResult ObjectServices::instantiate(const ClassEntry &entry, DispatchObject &object,
                                    QWidget *parentForControls, QString *error) const
{
    // Held until the return, so loading, adopting the root and the factory's work are not
    // interleaved with another thread's.
    const LibraryLock lock;
    QString loadError;
    QObject *root = LoadedLibraries::rootOf(entry.libraryPath, &loadError);
    if (!root) {
        setError(error, loadError);
        return ObjectStatus::LibraryLoadFailed;
    }
    adoptRoot(root);
    auto *factory = qobject_cast<ObjectFactory *>(root);
    if (!factory) {
        setError(error, QStringLiteral("%1 is not an object library.").arg(entry.libraryPath));
        return ObjectStatus::NoInterface;
    }
    QObject *created = nullptr;
    try {
        created = factory->create(entry.factoryName(), parentForControls);
    } catch (const std::bad_alloc &) {
        setError(error, QStringLiteral("Out of memory while creating \"%1\".").arg(entry.factoryName()));
        return ObjectStatus::OutOfMemory;
    } catch (...) {
        setError(error, QStringLiteral("The factory of %1 failed.").arg(entry.libraryPath));
        return ObjectStatus::Failed;
    }
    // The metadata may list a class that the factory itself does not know.
    if (!created) {
        setError(error, QStringLiteral("%1 does not create \"%2\".").arg(entry.libraryPath, entry.factoryName()));
        return ObjectStatus::NoInterface;
    }
    object = DispatchObject(created);
    return ObjectStatus::Ok;
}

HResult ObjectServices::beginThreadUse()
{
    // The first call sees 0 and gives Ok; a second sees 1 and gives AlreadyInUse but is counted
    // all the same, so it needs its own endThreadUse.
    return t_useCount++ == 0 ? ObjectStatus::Ok : ObjectStatus::AlreadyInUse;
}

void ObjectServices::endThreadUse()
{
    // A surplus call is ignored; a count of -1 would make the next beginThreadUse report
    // AlreadyInUse.
    if (t_useCount > 0)
        --t_useCount;
}

bool ObjectServices::isThreadInUse()
{
    return t_useCount > 0;
}
