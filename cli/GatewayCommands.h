#pragma once

#include <QString>
#include <QStringList>

// The subcommands that talk to a gateway (send, account, outbox) live in a module of their
// own, <prefix>/lib/libvantiro_gateway_commands.so, loaded only when one of them runs: a
// conversion then never loads the network, database, XML and crypto libraries they need.
// The module's code prints through the program's CommandLine and LibraryMessages, which the
// program exports to it, so there is one capture of the libraries' messages.
class GatewayCommands
{
public:
    // The module's function of C linkage that runs the subcommand name on its arguments and
    // gives the program's exit status.
    using Entry = int (*)(const char *name, const QStringList &arguments);
    static constexpr char kEntryName[] = "vantiroGatewayCommand";

    // Loads the module beside the program (refused when another user could have planted
    // it) and runs the subcommand in it; a module that cannot be loaded is said, and fails.
    static int run(const char *name, const QStringList &arguments);
};
