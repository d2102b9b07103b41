// The entry of the module of the gateway commands (see CommandModule.h).

#include "cli/AccountCommand.h"
#include "cli/CommandLine.h"
#include "cli/CommandModule.h"
#include "cli/OutboxCommand.h"
#include "cli/SendCommand.h"

#include <cstring>

// Compares name with the three subcommand names and passes the arguments on unchanged; the chosen
// subcommand's exit status is returned as it is, and any other name fails. The static_assert stops
// the build when this signature no longer matches CommandModule::Entry.
extern "C" Q_DECL_EXPORT int vantiroGatewayCommand(const char *name, const QStringList &arguments)
{
    static_assert(std::is_same_v<decltype(&vantiroGatewayCommand), CommandModule::Entry>);
    if (std::strcmp(name, "send") == 0)
        return SendCommand::run(arguments);
    if (std::strcmp(name, "account") == 0)
        return AccountCommand::run(arguments);
    if (std::strcmp(name, "outbox") == 0)
        return OutboxCommand::run(arguments);
    return CommandLine::fail(QStringLiteral("vantiro: the gateway commands hold no \"%1\"").arg(QString::fromLatin1(name)));
}
