#include "cli/CommandModule.h"

#include "cli/CommandLine.h"
#include "platform/files/FileTrust.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>
#include <unistd.h>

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

// The dynamic loader looks each symbol a library needs up in the program's own libraries
// first (Qt Core and the seventeen it needs), then in those the library came with. The
// gateway module comes with some twenty libraries bound whole at load (Debian links Qt and
// SQLite with -z now), nearly all of whose symbols are their own or Qt Core's: looked up
// among the module's libraries first (RTLD_DEEPBIND), a text send takes a tenth fewer
// instructions. In that order a symbol that a library of LD_PRELOAD or /etc/ld.so.preload,
// an audit library or a sanitizer's runtime puts before the system libraries would be
// passed over, so the module is then loaded the usual way.
int bindingOf(CommandModule::Module module)
{
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    if (module == CommandModule::Module::Gateway && qEnvironmentVariableIsEmpty("LD_PRELOAD")
        && qEnvironmentVariableIsEmpty("LD_AUDIT") && ::access("/etc/ld.so.preload", F_OK) != 0)
        return RTLD_DEEPBIND;
#else
    Q_UNUSED(module);
#endif
    return 0;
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
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL | bindingOf(module));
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
