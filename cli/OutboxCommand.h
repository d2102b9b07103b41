#pragma once

#include <QStringList>

// "vantiro outbox": what the outbox holds (list, show ID, with --json for scripts) and what
// the user decides about it: resend ID (its failed and unknown parts go again), cancel ID
// (its queued parts never go) and resume (parts whose sender died become unknown and are
// never resent on their own; what is queued and due is sent).
class OutboxCommand
{
public:
    // Runs the command on its arguments; the program's exit status.
    static int run(const QStringList &arguments);
};
