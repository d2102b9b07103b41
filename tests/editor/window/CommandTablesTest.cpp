/*
 * Checks the command tables, the file filter conversion and the router without opening a window.
 * The menu template is flattened into a list of ids, which serves first to find duplicates and
 * then as the set each accelerator must name. Toolbars are reduced to short strings so that order
 * and separators compare in one step.
 */
#include "editor/window/AcceleratorTable.h"
#include "editor/window/CommandIds.h"
#include "editor/window/CommandRouter.h"
#include "editor/window/MenuTemplate.h"
#include "editor/window/QtFileDialogs.h"
#include "editor/window/ToolbarTemplate.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

using namespace CommandId;

namespace {

void collectIds(const std::vector<MenuItemEntry> &items, QList<int> &ids)
{
    // A popup contributes its children but not an id of its own, so ids at any depth end up in one
    // flat list.
    for (const MenuItemEntry &item : items) {
        if (item.isPopup())
            collectIds(item.children, ids);
        else if (!item.isSeparator())
            ids << item.id;
    }
}

} // namespace

TEST(CommandTables, MenuItemsHaveUniqueIdsAndEveryAcceleratorNamesOne)
{
    QList<int> ids;
    collectIds(mainMenuTemplate(), ids);
    const QSet<int> unique(ids.cbegin(), ids.cend());
    // The set drops repeats, so it comes out smaller than the list when two items share an id.
    EXPECT_EQ(unique.size(), ids.size());
    for (const AcceleratorEntry &accelerator : mainAcceleratorTable())
        EXPECT_TRUE(unique.contains(accelerator.id)) << accelerator.keys.toString().toStdString();
}

TEST(CommandTables, ToolbarsKeepTheirButtonOrderAndSeparators)
{
    // One character stands for one entry: "b|bb|bb|cb" is seven buttons and three separators, the
    // sixth button checkable. Neighbouring separators stay visible as "||".
    auto layout = [](const ToolbarEntry &entry) {
        QString shape;
        for (const ToolbarButtonEntry &button : entry.buttons)
            shape += button.isSeparator() ? QStringLiteral("|") : (button.checkable ? QStringLiteral("c") : QStringLiteral("b"));
        return shape;
    };
    EXPECT_EQ(layout(mainToolbarTemplate()), QStringLiteral("b|bb|bb|cb"));
    EXPECT_EQ(layout(drawingToolbarTemplate()), QStringLiteral("bb|bb||c||bb"));
    for (const ToolbarEntry *entry : {&mainToolbarTemplate(), &drawingToolbarTemplate()})
        for (const ToolbarButtonEntry &button : entry->buttons)
            EXPECT_LE(button.tip.size(), 79);
}

TEST(CommandTables, FiltersBecomeQtFilters)
{
    // A bar parts label from patterns and a double bar ends the list. A label that already ends in
    // its pattern does not get it twice.
    const struct {
        const char *system;
        const char *qt;
    } cases[] = {
        {"Image files|*.bmp;*.jpg;*.gif;*.ico||", "Image files (*.bmp *.jpg *.gif *.ico)"},
        {"Vantiro Logo files (*.vtl) | *.vtl||", "Vantiro Logo files (*.vtl)"},
        {"Vantiro Picture Message Files (*.vtp)|*.vtp||", "Vantiro Picture Message Files (*.vtp)"},
        {"A|*.a|B|*.b||", "A (*.a);;B (*.b)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtFileDialogs::toQtFilter(QString::fromLatin1(c.system)), QString::fromLatin1(c.qt)) << c.system;
}

TEST(CommandTables, RouterRunsBoundHandlersAndPostsLater)
{
    CommandRouter router;
    int opened = 0;
    router.setHandler({OpenImage, FileOpen, MainOpen}, [&] { ++opened; });
    EXPECT_TRUE(router.dispatch(FileOpen));
    EXPECT_TRUE(router.dispatch(MainOpen));
    EXPECT_FALSE(router.dispatch(FileSaveAs));
    EXPECT_FALSE(router.hasHandler(FileSaveAs));
    router.post(OpenImage);
    EXPECT_EQ(opened, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 3);
}
