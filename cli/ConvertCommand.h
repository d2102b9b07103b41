#pragma once

#include <QStringList>

// "vantiro convert": pictures and logo files into logo or picture files. One input is
// written to the output path given; several inputs, or an output path ending in "/" or
// naming a folder, go into that folder under their own base names, converted in parallel.
class ConvertCommand
{
public:
    // Runs the command on its arguments; the program's exit status.
    static int run(const QStringList &arguments);
};
