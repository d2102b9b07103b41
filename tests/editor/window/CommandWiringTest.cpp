/*
 * Checks that what the user can press leads somewhere: toolbar buttons, layout controls, menu
 * items and accelerators are each taken from their table and tried against a real window. Buttons
 * and controls need a command, while a menu item may lack one if it is shown disabled.
 * Accelerators are tested by effect: a table pairs each id with a setup and a predicate, and the
 * keys sent to the window must turn the predicate from false to true.
 */
#include "editor/window/AcceleratorTable.h"
#include "editor/window/CommandIds.h"
#include "editor/window/ConverterLayout.h"
#include "editor/window/MenuTemplate.h"
#include "editor/window/ToolbarTemplate.h"
#include "shared/msgbox/MsgBoxCodes.h"
#include "tests/editor/window/WindowHarness.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace CommandId;

namespace {

void collectMenuIds(const std::vector<MenuItemEntry> &items, QList<int> &ids)
{
    for (const MenuItemEntry &item : items) {
        if (item.isPopup())
            collectMenuIds(item.children, ids);
        else if (!item.isSeparator())
            ids << item.id;
    }
}

// Every menu of the bar, submenus included.
QList<QMenu *> allMenus(QMenuBar *bar)
{
    QList<QMenu *> menus;
    // A work list replaces recursion: an action is taken from the front, and the entries of its
    // submenu go to the back, so nested menus are reached in turn.
    QList<QAction *> pending = bar->actions();
    while (!pending.isEmpty()) {
        QAction *action = pending.takeFirst();
        if (QMenu *menu = action->menu()) {
            menus << menu;
            pending << menu->actions();
        }
    }
    return menus;
}

} // namespace

TEST(CommandWiringTest, EveryButtonRunsACommand)
{
    WindowHarness h;
    ConverterDialog &w = h.window();
    for (const ToolbarEntry *toolbar : {&mainToolbarTemplate(), &drawingToolbarTemplate()}) {
        for (const ToolbarButtonEntry &button : toolbar->buttons) {
            if (!button.isSeparator()) {
                EXPECT_TRUE(w.hasCommand(button.id)) << "toolbar button " << button.id;
            }
        }
    }
    for (const ControlEntry &control : converterLayout().controls) {
        // Other kinds of control are left out of this check; the clickable pictures are named one
        // by one below.
        const bool button = control.kind == ControlKind::PushButton || control.kind == ControlKind::PictureButton
                            || control.kind == ControlKind::TabButton || control.kind == ControlKind::RadioButton;
        if (button) {
            EXPECT_TRUE(w.hasCommand(control.id)) << "control " << control.id;
        }
    }
    for (int picture : {ArrowHorizontal, ArrowVertical, LinkOff, LinkOn, LinkToggle})
        EXPECT_TRUE(w.hasCommand(picture)) << "clickable picture " << picture;
}

TEST(CommandWiringTest, EveryMenuItemRunsACommandOrIsShownDisabled)
{
    QList<int> ids;
    collectMenuIds(mainMenuTemplate(), ids);
    EXPECT_EQ(QSet<int>(ids.cbegin(), ids.cend()).size(), ids.size()) << "two menu items share an id";

    WindowHarness h;
    ConverterDialog &w = h.window();
    for (QMenu *menu : allMenus(w.menuBar())) {
        // Nothing pops the menu up here, so the signal is sent by hand to let its handlers refresh
        // the items before their enabled state is read.
        emit menu->aboutToShow();
        for (QAction *action : menu->actions()) {
            if (action->menu() || action->isSeparator())
                continue;
            const int id = action->data().toInt();
            if (!w.hasCommand(id)) {
                EXPECT_FALSE(action->isEnabled()) << "menu item " << id << " does nothing but is enabled";
            }
            // Crossing off what the bar shows leaves the template items that never reached it. One
            // removal per item is enough, since the ids were found unique above.
            ids.removeOne(id);
        }
    }
    EXPECT_TRUE(ids.isEmpty()) << "menu items missing from the menu bar";
}

TEST(CommandWiringTest, EveryAcceleratorReachesItsCommand)
{
    // setUp must leave happened false, so that the keys alone can make it true.
    struct Effect {
        std::function<void(WindowHarness &)> setUp;
        std::function<bool(WindowHarness &)> happened;
    };
    const QPoint cell = WindowHarness::square(3, 3);
    const std::map<int, Effect> effects{
        {FileOpen,
         {[](WindowHarness &) {},
          [](WindowHarness &h) { return h.files.calls().size() == 1 && !h.files.calls().first().save; }}},
        {FileClose,
         {[](WindowHarness &h) {
              // Half the picture is black, so cells are on and closing asks about saving; the
              // answer is queued ahead.
              h.openThroughDialog(WindowHarness::writeFixture(WindowHarness::halfBlack(8, 8, 4)));
              h.responder.setAnswers({MsgBoxAnswer::Second}); // no, do not save the changes
          },
          [](WindowHarness &h) { return h.window().imagePath().isEmpty(); }}},
        {FileSave,
         {[](WindowHarness &) {},
          [](WindowHarness &h) { return h.files.calls().size() == 1 && h.files.calls().first().save; }}},
        {ToolsInvert,
         {[](WindowHarness &) {}, [](WindowHarness &h) { return h.window().grid(ImageKind::Logo).anyOn(); }}},
        {ImagePicture,
         {[](WindowHarness &) {}, [](WindowHarness &h) { return h.window().currentKind() == ImageKind::Picture; }}},
        {ImageLogo,
         {[](WindowHarness &h) { h.window().runCommand(ImagePicture); },
          [](WindowHarness &h) { return h.window().currentKind() == ImageKind::Logo; }}},
        {HelpContents,
         {[](WindowHarness &) {},
          [](WindowHarness &h) { return h.responder.calls().size() + h.urls.opened().size() == 1; }}},
        {EditUndo,
         {[cell](WindowHarness &h) { h.click(cell); },
          [](WindowHarness &h) { return !h.window().grid(ImageKind::Logo).isOn(3, 3); }}},
        {EditRedo,
         {[cell](WindowHarness &h) {
              // A redo needs an undone edit, so the cell is painted and taken back first.
              h.click(cell);
              h.window().runCommand(EditUndo);
          },
          [](WindowHarness &h) { return h.window().grid(ImageKind::Logo).isOn(3, 3); }}},
    };
    for (const AcceleratorEntry &accelerator : mainAcceleratorTable()) {
        const std::string keys = accelerator.keys.toString().toStdString();
        const auto effect = effects.find(accelerator.id);
        // An accelerator added to the table without an entry here stops the test instead of going
        // unchecked.
        ASSERT_NE(effect, effects.end()) << keys << " has no expected effect in this test";
        WindowHarness h;
        effect->second.setUp(h);
        // Without this check a predicate that is true from the start would pass even if the keys
        // did nothing.
        ASSERT_FALSE(effect->second.happened(h)) << keys << ": the effect is there before the keys";
        QApplication::setActiveWindow(&h.window());
        QTest::keySequence(&h.window(), accelerator.keys);
        EXPECT_TRUE(effect->second.happened(h)) << keys << " did not reach command " << accelerator.id;
    }
}
