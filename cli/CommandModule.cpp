#include "cli/CommandModule.h"

#include "cli/CommandLine.h"
#include "platform/files/FileTrust.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace {

struct ModuleFile
{
    const char *file;
    const char *commands;
    const char *entry;
};

ModuleFile fileOf(CommandModule::Module module)
{
    switch (module) {
    case CommandModule::Module::Photo:
        return {VANTIRO_PHOTO_COMMANDS_FILE, "photo commands", CommandModule::kPhotoEntry};
    case CommandModule::Module::Conversion:
        return {VANTIRO_CONVERSION_COMMANDS_FILE, "conversion commands", CommandModule::kConversionEntry};
    case CommandModule::Module::Gateway:
        break;
    }
    return {VANTIRO_GATEWAY_COMMANDS_FILE, "gateway commands", CommandModule::kGatewayEntry};
}

// The directory above the program's own, found without the application object, which the
// conversions run without.
QString installation()
{
    return QDir::cleanPath(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")) + QStringLiteral("/../.."));
}

} // namespace

CommandModule::Found CommandModule::find(Module module, const char *symbol)
{
    const ModuleFile file = fileOf(module);
    const QString commands = QString::fromLatin1(file.commands);
    const QString root = installation();
    const QString path = root + QStringLiteral("/lib/") + QString::fromLatin1(file.file);
    if (const QString refusal = FileTrust::libraryProblem(path, root); !refusal.isEmpty()) {
        FileTrust::reportRefused(QStringLiteral("The library of the ") + commands, path, refusal);
        return {nullptr, QStringLiteral("the %1 are not used").arg(commands), true};
    }
    // Lazily bound, as the libraries loaded with the program are: binding every call of the
    // gateway module's forty libraries up front costs a gateway command about 0.6 ms.
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (void *function = handle ? ::dlsym(handle, symbol) : nullptr)
        return {function, QString(), false};
    return {nullptr, QStringLiteral("the %1 cannot be loaded: %2").arg(commands, QString::fromLocal8Bit(::dlerror())), false};
}

int CommandModule::run(Module module, const char *name, const QStringList &arguments)
{
    const Found entry = find(module, fileOf(module).entry);
    if (entry.function)
        return reinterpret_cast<Entry>(entry.function)(name, arguments);
    if (entry.reported)
        return CommandLine::kFailed;
    return CommandLine::fail(QStringLiteral("vantiro %1: %2").arg(QString::fromLatin1(name), entry.problem));
}
