#pragma once

#include <QStringList>

// "vantiro send": one text, operator logo or picture message through the gateway plug-in of
// the registered installation, which reads the account from that installation's Config.xml.
class SendCommand
{
public:
    // Runs the command on its arguments; the program's exit status.
    static int run(const QStringList &arguments);
};
