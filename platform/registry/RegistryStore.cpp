/*
 * Reads all values of an INI file into a hash and keeps it, with the file's state, for the whole
 * process. Each call takes the state afresh and checks it before kept values may be used, so a
 * file that vanishes or becomes refused is not answered from memory.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/files/FileState.h"
#include "platform/files/FileTrust.h"

#include <QSettings>

#include <mutex>

namespace {

struct Read {
    FileState state;
    QHash<QString, QVariant> values;
};

struct Kept {
    std::mutex lock;
    QHash<QString, Read> stores;
};

Kept &kept()
{
    static Kept instance;
    return instance;
}

QHash<QString, QVariant> readValues(const QString &storeFile)
{
    const QSettings store(storeFile, QSettings::IniFormat);
    QHash<QString, QVariant> values;
    for (const QString &key : store.allKeys())
        values.insert(key, store.value(key));
    return values;
}

} // namespace

std::optional<QHash<QString, QVariant>> RegistryStore::values(const QString &storeFile)
{
    const qint64 now = FileState::nowNs();
    const std::optional<FileState> state = FileState::ofEntry(storeFile);
    if (!state)
        return std::nullopt;
    if (const QString problem = FileTrust::entryProblem(*state); !problem.isEmpty()) {
        FileTrust::reportRefused(QStringLiteral("The registry store"), storeFile, problem);
        return std::nullopt;
    }
    Kept &store = kept();
    {
        // The lock covers only the map, not the file reading below, so two threads may read the
        // same file at once and the later insert replaces the earlier.
        const std::lock_guard<std::mutex> guard(store.lock);
        const auto found = store.stores.constFind(storeFile);
        if (found != store.stores.cend() && found->state == *state)
            return found->values;
    }
    QHash<QString, QVariant> values = readValues(storeFile);
    // The state was taken before the contents, so a change in between makes the next comparison
    // fail and the file is read again. Values of a file changed too recently are returned but not
    // kept.
    if (state->settledBefore(now)) {
        const std::lock_guard<std::mutex> guard(store.lock);
        store.stores.insert(storeFile, {*state, values});
    }
    return values;
}
