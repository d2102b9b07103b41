// The entry of the module of the outbox runner (see OutboxRunnerModule.h).

#include "editor/window/OutboxRunnerModule.h"
#include "outbox/send/OutboxRunner.h"

extern "C" Q_DECL_EXPORT QThread *picorraOutboxRunner(const QString &outboxPath, const QString &installDir)
{
    static_assert(std::is_same_v<decltype(&picorraOutboxRunner), OutboxRunnerModule::Entry>);
    return new OutboxRunner(outboxPath, installDir);
}
