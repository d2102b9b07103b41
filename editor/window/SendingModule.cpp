#include "editor/window/SendingModule.h"

#include "editor/window/WindowSending.h"
#include "platform/files/FileTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtDebug>

#include <dlfcn.h>

std::unique_ptr<WindowSending> SendingModule::load(const QString &installation, QWidget *window,
                                                   const SendDialogs::Seams &seams)
{
    const QString path = installation + QStringLiteral("/lib/") + QStringLiteral(VANTIRO_SENDING_MODULE_FILE);
    if (const QString problem = FileTrust::libraryProblem(path, installation); !problem.isEmpty()) {
        FileTrust::reportRefused(QStringLiteral("The library of the sending tools"), path, problem);
        return nullptr;
    }
    // Kept loaded for the life of the process: its dialogs, jobs and runner stay in use until
    // it ends. Lazily bound, as the libraries loaded with the program are.
    void *module = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    const auto entry = module ? reinterpret_cast<Entry>(::dlsym(module, kEntryName)) : nullptr;
    if (!entry) {
        qWarning().noquote() << QStringLiteral("The sending tools cannot be loaded: %1")
                                    .arg(QString::fromLocal8Bit(::dlerror()));
        return nullptr;
    }
    return std::unique_ptr<WindowSending>(entry(window, seams));
}

QString SendingModule::programInstallation()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}
