// The entries of the module of the conversion commands (see CommandModule.h).

#include "cli/CommandLine.h"
#include "cli/CommandModule.h"
#include "cli/ConvertCommand.h"
#include "cli/ShowCommand.h"
#include "editor/import/LogoFileFormats.h"

#include <cstring>

extern "C" Q_DECL_EXPORT int vantiroConversionCommand(const char *name, const QStringList &arguments)
{
    static_assert(std::is_same_v<decltype(&vantiroConversionCommand), CommandModule::Entry>);
    if (std::strcmp(name, "convert") == 0)
        return ConvertCommand::run(arguments);
    if (std::strcmp(name, "show") == 0)
        return ShowCommand::run(arguments);
    return CommandLine::fail(QStringLiteral("vantiro: the conversion commands hold no \"%1\"").arg(QString::fromLatin1(name)));
}

// For the gateway commands' logo and picture messages, so that a text send loads no image
// library.
extern "C" Q_DECL_EXPORT FormatResult vantiroReadLogoFile(const QString &path)
{
    static_assert(std::is_same_v<decltype(&vantiroReadLogoFile), CommandModule::LogoReader>);
    return LogoFileFormats::readFile(path);
}
