/*
 * Loads the runner's library from the installation of the running program, looks up its entry
 * function and lets it make the runner. The path is checked before dlopen, because loading a
 * library already runs its initialisers.
 */
#include "editor/window/OutboxRunnerModule.h"

#include "platform/files/FileTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtDebug>

#include <dlfcn.h>

std::unique_ptr<QThread> OutboxRunnerModule::create(const QString &outboxPath, const QString &installDir)
{
    // A program in /opt/x/bin gives /opt/x; installDir plays no part here and is only passed to
    // the runner.
    const QString installation = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString path = installation + QStringLiteral("/lib/") + QStringLiteral(VANTIRO_OUTBOX_RUNNER_FILE);
    if (const QString problem = FileTrust::libraryProblem(path, installation); !problem.isEmpty()) {
        FileTrust::reportRefused(QStringLiteral("The library of the outbox runner"), path, problem);
        return nullptr;
    }
    // Kept loaded for the life of the process: the runner's code stays in use until it ends.
    void *module = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    const auto entry = module ? reinterpret_cast<Entry>(::dlsym(module, kEntryName)) : nullptr;
    // Without a module dlsym is not called, so dlerror still describes the failed dlopen.
    if (!entry) {
        qWarning().noquote() << QStringLiteral("The outbox runner cannot be loaded: %1")
                                    .arg(QString::fromLocal8Bit(::dlerror()));
        return nullptr;
    }
    return std::unique_ptr<QThread>(entry(outboxPath, installDir));
}
