// The entry of the module of the photo commands (see CommandModule.h).

#include "cli/CommandModule.h"
#include "cli/PhotoCommand.h"

#include <cstring>

extern "C" Q_DECL_EXPORT int vantiroPhotoCommand(const char *name, const QStringList &arguments)
{
    static_assert(std::is_same_v<decltype(&vantiroPhotoCommand), CommandModule::Entry>);
    if (std::strcmp(name, "convert") != 0)
        return CommandModule::kNotTaken;
    return PhotoCommand::run(arguments).value_or(CommandModule::kNotTaken);
}
