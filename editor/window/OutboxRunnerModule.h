#pragma once

#include <QString>

#include <memory>

class QThread;

// The outbox runner (outbox/send/OutboxRunner) lives in a module of its own,
// <prefix>/lib/libpicorra_outbox_runner.so, loaded only when the window starts the runner,
// after its first frame: the editor's start then loads none of the network libraries the
// runner's delivery reports need.
class OutboxRunnerModule
{
public:
    // The module's function of C linkage that makes a runner (not started) of the outbox at
    // outboxPath for the installation at installDir.
    using Entry = QThread *(*)(const QString &outboxPath, const QString &installDir);
    static constexpr char kEntryName[] = "picorraOutboxRunner";

    // Loads the module beside the program (refused when another user could have planted it)
    // and makes a runner; null, with the reason reported, when the module cannot be used.
    static std::unique_ptr<QThread> create(const QString &outboxPath, const QString &installDir);
};
