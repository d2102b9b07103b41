#pragma once

#include <QStringList>

// "vantiro account": stores the gateway account in the registered installation's
// Config.xml, the password read from standard input or a prompt and stored protected, or
// checks the stored one; either way the gateway is asked for the account's balance.
class AccountCommand
{
public:
    // Runs the command on its arguments; the program's exit status.
    static int run(const QStringList &arguments);
};
