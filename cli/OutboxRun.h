#pragma once

#include <QString>

class Outbox;

// "vantiro outbox run": works the outbox until SIGINT or SIGTERM stops it, taking Kannel's
// delivery reports at the report address of the installation's Config.xml (<KNL><ReportUrl>,
// or its default) and printing a line for each, sending each message scheduled for a
// time once that time has come, and asking the first gateway how the parts it accepted
// fare as StatusPoller's schedule says (both looked for every second).
class OutboxRun
{
public:
    // `listen` names the IP address to listen on instead of the report address's own (or
    // loopback); empty for that one. The program's exit status.
    static int serve(Outbox &outbox, const QString &installDir, const QString &listen);
};
