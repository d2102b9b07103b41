/*
 * Keeps the root object of each loaded library by path and asks QPluginLoader only when the file's
 * state is new or differs. The table has no lock of its own.
 */
#include "platform/objects/LoadedLibraries.h"

#include "platform/files/FileState.h"

#include <QHash>
#include <QPluginLoader>

namespace {

struct Loaded {
    FileState state;
    QObject *root = nullptr;
};

QHash<QString, Loaded> &loaded()
{
    static QHash<QString, Loaded> libraries;
    return libraries;
}

} // namespace

QObject *LoadedLibraries::rootOf(const QString &path, QString *error)
{
    const qint64 now = FileState::nowNs();
    const std::optional<FileState> state = FileState::of(path);
    const auto found = loaded().constFind(path);
    if (state && found != loaded().cend() && found->state == *state)
        return found->root;
    QPluginLoader loader(path);
    // The loader object's end does not unload the library, so root stays valid after this method
    // returns.
    QObject *root = loader.instance();
    if (!root) {
        *error = loader.errorString();
        return nullptr;
    }
    if (state && state->settledBefore(now))
        loaded().insert(path, {*state, root});
    return root;
}
