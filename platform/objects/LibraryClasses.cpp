/*
 * Remembers, for the whole process, the classes read from each library and returns them while the
 * file's state is the same. On a miss the metadata comes from the plug-in's note or else from
 * QPluginLoader under the library lock, and is turned into ClassEntry values. The store's mutex
 * covers only the lookup and the insertion, not the reading, so two threads may read one library
 * at once; the later insertion replaces the earlier.
 */
#include "platform/objects/LibraryClasses.h"

#include "platform/files/FileState.h"
#include "platform/objects/LibraryLock.h"
#include "platform/objects/PluginNote.h"

#include <QFileInfo>
#include <QHash>
#include <QCborArray>
#include <QCborMap>
#include <QJsonObject>
#include <QPluginLoader>

#include <mutex>

namespace {

struct Read {
    FileState state;
    QList<ClassEntry> classes;
};

struct Kept {
    std::mutex lock;
    QHash<QString, Read> libraries;
};

Kept &kept()
{
    static Kept instance;
    return instance;
}

// The library's own metadata: from its note, or else as the loader reads it from the file
// (nothing is loaded until instance() or load() is called).
QCborMap metaDataOf(const QString &path)
{
    if (std::optional<QCborMap> noted = PluginNote::metaDataOf(path))
        return *noted;
    const LibraryLock lock;
    const QPluginLoader loader(path);
    return QCborMap::fromJsonObject(loader.metaData().value(QLatin1String("MetaData")).toObject());
}

QList<ClassEntry> readMetadata(const QString &path)
{
    // A missing "Classes" value, or one that is not an array, gives an empty array and so no
    // classes.
    const QCborArray classes = metaDataOf(path).value(QLatin1String("Classes")).toArray();
    const QString libraryPath = QFileInfo(path).absoluteFilePath();
    QList<ClassEntry> entries;
    for (const QCborValue &value : classes) {
        const QCborMap object = value.toMap();
        ClassEntry entry{object.value(QLatin1String("ProgID")).toString(),
                         object.value(QLatin1String("CLSID")).toString(), libraryPath};
        if (!entry.progId.isEmpty() || !entry.classId.isEmpty())
            entries.append(entry);
    }
    return entries;
}

} // namespace

QList<ClassEntry> LibraryClasses::of(const QString &path)
{
    // Clock and state are taken before the metadata is read. If the file changes during the read,
    // the older state is kept and the next call sees the difference; taken afterwards, old classes
    // could be stored under the new state.
    const qint64 now = FileState::nowNs();
    const std::optional<FileState> state = FileState::of(path);
    Kept &store = kept();
    if (state) {
        const std::lock_guard<std::mutex> guard(store.lock);
        const auto found = store.libraries.constFind(path);
        if (found != store.libraries.cend() && found->state == *state)
            return found->classes;
    }
    QList<ClassEntry> classes = readMetadata(path);
    if (state && state->settledBefore(now)) {
        const std::lock_guard<std::mutex> guard(store.lock);
        store.libraries.insert(path, {*state, classes});
    }
    return classes;
}
