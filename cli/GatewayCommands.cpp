#include "cli/GatewayCommands.h"

#include "cli/CommandLine.h"
#include "platform/files/FileTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

int GatewayCommands::run(const char *name, const QStringList &arguments)
{
    const QString installation = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString path = installation + QStringLiteral("/lib/") + QStringLiteral(VANTIRO_GATEWAY_COMMANDS_FILE);
    if (const QString problem = FileTrust::libraryProblem(path, installation); !problem.isEmpty()) {
        FileTrust::reportRefused(QStringLiteral("The library of the gateway commands"), path, problem);
        return CommandLine::kFailed;
    }
    // Lazily bound, as the libraries loaded with the program are: binding every call of the
    // module's forty libraries up front costs a gateway command about 0.6 ms.
    void *module = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    const auto entry = module ? reinterpret_cast<Entry>(::dlsym(module, kEntryName)) : nullptr;
    if (!entry)
        return CommandLine::fail(QStringLiteral("vantiro %1: the gateway commands cannot be loaded: %2")
                                     .arg(QString::fromLatin1(name), QString::fromLocal8Bit(::dlerror())));
    return entry(name, arguments);
}
