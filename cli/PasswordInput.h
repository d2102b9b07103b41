#pragma once

#include <QString>

// The gateway password, which never appears on the command line: the first line of
// standard input, or on a terminal what is typed after a prompt, not echoed.
class PasswordInput
{
public:
    // The line without its line end; empty when nothing was given.
    static QString read(const QString &prompt);
};
