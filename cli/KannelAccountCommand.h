#pragma once

#include "gateway/KannelSettings.h"

#include <QString>

#include <optional>

// "vantiro account --gateway kannel": the Kannel account of the registered installation's
// Config.xml, checked with Kannel (which sends nothing) and stored, or the stored one
// checked. Config.xml is only read by a check.
class KannelAccountCommand
{
public:
    // What the command line gave: the user, and the address and sender where given (the
    // stored ones, or the defaults, stay otherwise).
    struct Given
    {
        QString user;
        std::optional<QString> url;
        std::optional<QString> from;
    };

    // Reads the password (standard input or a prompt), checks the account unless offline
    // and stores it, making Kannel the gateway messages go through; a refused account
    // replaces nothing. The program's exit status.
    static int store(const QString &installDir, const Given &given, bool offline);
    // Checks the stored account. The program's exit status.
    static int check(const QString &installDir);
};
