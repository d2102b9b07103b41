#pragma once

#include <QHash>
#include <QObject>

#include <functional>
#include <initializer_list>

// The window's command table: command ids mapped to handlers. A control's id is also its
// command id, so buttons, menu items, toolbar buttons and accelerators all end up here.
class CommandRouter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit CommandRouter(QObject *parent = nullptr);

    // Binds every id of the list to the same handler, replacing earlier bindings.
    void setHandler(std::initializer_list<int> ids, const Handler &handler);
    // True when the id has a handler; menu items without one are shown disabled.
    bool hasHandler(int id) const;
    // Runs the handler of the id now; false when the id has none.
    bool dispatch(int id);
    // Runs the handler of the id once control returns to the event loop, as a posted command.
    void post(int id);

private:
    QHash<int, Handler> m_handlers;
};
