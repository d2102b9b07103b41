/*
 * Keeps one handler per command id and runs it at once or from the event loop.
 */
#include "editor/window/CommandRouter.h"

#include <QMetaObject>

CommandRouter::CommandRouter(QObject *parent)
    : QObject(parent)
{
}

void CommandRouter::setHandler(std::initializer_list<int> ids, const Handler &handler)
{
    for (int id : ids)
        m_handlers.insert(id, handler);
}

bool CommandRouter::hasHandler(int id) const
{
    return m_handlers.contains(id);
}

bool CommandRouter::dispatch(int id)
{
    const auto it = m_handlers.constFind(id);
    if (it == m_handlers.constEnd())
        return false;
    // Calling through the iterator could destroy the function while it is still running.
    const Handler handler = it.value(); // the handler may rebind its own id
    handler();
    return true;
}

void CommandRouter::post(int id)
{
    // The handler is looked up when the call runs, so a rebinding made meanwhile counts;
    // destroying the router drops pending calls.
    QMetaObject::invokeMethod(this, [this, id] { dispatch(id); }, Qt::QueuedConnection);
}
