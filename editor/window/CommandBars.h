#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class CommandRouter;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;
struct MenuItemEntry;
struct ToolbarEntry;

// The main window's menu bar, its two toolbars and its accelerators, built from their
// tables. Every menu item, toolbar button and accelerator dispatches its command id through
// the router; an accelerator only while its command is enabled. Each menu sets its items'
// enabled and checked states from the window's answers when it opens, and decodes their
// pictures the first time.
class CommandBars : public QObject
{
    Q_OBJECT
public:
    // What the window says about a command id.
    struct Answers {
        std::function<bool(int)> enabled;
        std::function<bool(int)> checked;
    };

    // The menu bar and the accelerators belong to window, the toolbars lie along the top and
    // bottom edges of clientArea; router and both widgets outlive the bars.
    CommandBars(QWidget *window, QWidget *clientArea, CommandRouter &router, Answers answers);

    QMenuBar *menuBar() const { return m_menuBar; }
    QAction *toolbarAction(int id) const { return m_toolbarActions.value(id); }
    QAction *menuAction(int id) const { return m_menuActions.value(id); }

private:
    QMenu *addMenu(QWidget *parent, const MenuItemEntry &entry);
    QToolBar *addToolbar(const ToolbarEntry &entry, int y);
    void buildAccelerators();
    void updateMenu(QMenu *menu);

    QWidget *m_window;
    QWidget *m_clientArea;
    CommandRouter &m_router;
    Answers m_answers;
    QMenuBar *m_menuBar = nullptr;
    QHash<int, QAction *> m_menuActions;
    QHash<int, QAction *> m_toolbarActions;
};
