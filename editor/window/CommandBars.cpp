/*
 * Turns the menu, toolbar and accelerator tables into Qt actions that all end in the router. Each
 * action carries its command id, and its handler captures that id by value. Menu states are pulled
 * from the window's answers when a menu is about to show, and accelerators ask at the moment of
 * the key press. Both answer functions must therefore be set and stay callable as long as the bars
 * exist.
 */
#include "editor/window/CommandBars.h"

#include "editor/window/AcceleratorTable.h"
#include "editor/window/CommandIds.h"
#include "editor/window/CommandRouter.h"
#include "editor/window/ConverterLayout.h"
#include "editor/window/MenuTemplate.h"
#include "editor/window/ToolbarTemplate.h"
#include "resources/Artwork.h"
#include "widgets/HoverReset.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace CommandId;

namespace {

constexpr int kToolbarHeight = 28;
// The bitmap beside a menu item, kept on its action.
constexpr char kPictureProperty[] = "pictureId";

// Frames lie side by side in the strip: frame 3 is the 16 columns from x = 48, at the strip's full
// height.
QImage toolbarFrame(const QImage &strip, int frame)
{
    constexpr int kButtonWidth = 16;
    return strip.copy(frame * kButtonWidth, 0, kButtonWidth, strip.height());
}

} // namespace

CommandBars::CommandBars(QWidget *window, QWidget *clientArea, CommandRouter &router, Answers answers)
    : QObject(window)
    , m_window(window)
    , m_clientArea(clientArea)
    , m_router(router)
    , m_answers(std::move(answers))
{
    m_menuBar = new QMenuBar(window);
    for (const MenuItemEntry &popup : mainMenuTemplate())
        m_menuBar->addMenu(addMenu(m_menuBar, popup));
    addToolbar(mainToolbarTemplate(), 0)->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolbar(drawingToolbarTemplate(), kClientHeight - kToolbarHeight)->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buildAccelerators();
}

// Calls itself for nested popups, each of which gets its own update when it opens. Only plain
// items enter m_menuActions, and an id that occurs twice keeps the later action.
QMenu *CommandBars::addMenu(QWidget *parent, const MenuItemEntry &entry)
{
    auto *menu = new QMenu(entry.text, parent);
    for (const MenuItemEntry &item : entry.children) {
        if (item.isPopup()) {
            menu->addMenu(addMenu(menu, item));
            continue;
        }
        QAction *action = menu->addAction(item.text);
        action->setData(item.id);
        action->setProperty(kPictureProperty, item.pictureId);
        // These two show which kind is current; updateMenu sets the mark.
        action->setCheckable(item.id == ImageLogo || item.id == ImagePicture);
        m_menuActions.insert(item.id, action);
        connect(action, &QAction::triggered, this, [this, id = item.id] { m_router.dispatch(id); });
    }
    // States are refreshed only here, so an action fetched through menuAction() may be out of date
    // until its menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(menu); });
    return menu;
}

QToolBar *CommandBars::addToolbar(const ToolbarEntry &entry, int y)
{
    auto *toolbar = new QToolBar(m_clientArea);
    toolbar->setGeometry(0, y, kClientWidth, kToolbarHeight);
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(16, 15));
    const QImage strip = Artwork::image(entry.bitmapId);
    for (const ToolbarButtonEntry &button : entry.buttons) {
        if (button.isSeparator()) {
            toolbar->addSeparator();
            continue;
        }
        // A button without text takes its tip as the action's text.
        QAction *action = toolbar->addAction(QIcon(QPixmap::fromImage(toolbarFrame(strip, button.frame))),
                                             button.text.isEmpty() ? button.tip : button.text);
        action->setToolTip(button.tip);
        action->setCheckable(button.checkable);
        action->setData(button.id);
        m_toolbarActions.insert(button.id, action);
        // The hover state is settled after the handler has returned, not before it runs.
        connect(action, &QAction::triggered, this, [this, id = button.id] {
            m_router.dispatch(id);
            HoverReset::settle(m_window);
        });
    }
    return toolbar;
}

// Accelerators get actions of their own, apart from those of the menus. They are added to the
// window because a shortcut works only through a widget that holds its action.
void CommandBars::buildAccelerators()
{
    for (const AcceleratorEntry &accelerator : mainAcceleratorTable()) {
        auto *action = new QAction(m_window);
        action->setShortcut(accelerator.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        m_window->addAction(action);
        connect(action, &QAction::triggered, this, [this, id = accelerator.id] {
            // updateMenu never touches these actions, so they stay enabled and the command's state
            // has to be asked here.
            if (m_answers.enabled(id))
                m_router.dispatch(id);
        });
    }
}

void CommandBars::updateMenu(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        // Submenus and separators carry no command id; their data would read as 0.
        if (action->menu() || action->isSeparator())
            continue;
        const int id = action->data().toInt();
        const int picture = action->property(kPictureProperty).toInt();
        // A picture id of 0 means the item has none. The icon test keeps later openings from
        // decoding it again.
        if (picture && action->icon().isNull())
            action->setIcon(Artwork::pixmap(picture)); // decoded when its menu first opens
        action->setEnabled(m_answers.enabled(id));
        // setChecked() emits toggled, not triggered, so updating the mark does not dispatch the
        // command. It also overrides the toggle Qt makes itself when a checkable item is clicked.
        if (action->isCheckable())
            action->setChecked(m_answers.checked(id));
    }
}
