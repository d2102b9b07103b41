#pragma once

#include <QStringList>

// "vantiro show": a logo or picture file of any format drawn in the terminal, on cells "#"
// and off cells ".", under a line naming its kind and, for a file that carries one, its
// network code.
class ShowCommand
{
public:
    // Runs the command on its arguments; the program's exit status.
    static int run(const QStringList &arguments);
};
