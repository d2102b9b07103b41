#include "editor/model/UndoHistory.h"

#include "tests/editor/model/GridPrinter.h"

#include <gtest/gtest.h>

namespace {

// A logo whose top row shows the number n in its first cells, so states can be told apart.
PixelGrid state(int n)
{
    PixelGrid grid(ImageKind::Logo);
    for (int col = 0; col < n; ++col)
        grid.set(0, col, PixelGrid::On);
    return grid;
}

// Takes a snapshot of the grid, then turns it into state n, as an edit does.
void edit(UndoHistory &history, PixelGrid &grid, int n)
{
    history.takeSnapshot(grid);
    grid = state(n);
}

} // namespace

TEST(UndoHistoryTest, SevenEditsKeepSixSnapshots)
{
    UndoHistory history;
    PixelGrid grid = state(0);
    for (int n = 1; n <= 7; ++n)
        edit(history, grid, n);
    EXPECT_EQ(history.undoCount(), 6);

    while (history.undo(grid)) {
    }
    EXPECT_EQ(grid, state(1)) << "the state before the first edit is gone";
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoCount(), 6);
}

TEST(UndoHistoryTest, UndoAndRedoSequences)
{
    const struct {
        const char *steps; // e = edit, u = undo, r = redo
        int expected;      // the state the grid ends in
        bool canUndo, canRedo;
    } cases[] = {
        {"", 0, false, false},
        {"u", 0, false, false},          // nothing to undo changes nothing
        {"r", 0, false, false},
        {"eeuurr", 2, true, false},
        {"eeuu", 0, false, true},
        {"eue", 2, true, false},         // a new edit forgets what could be redone
        {"eeeuurrr", 3, true, false},
        {"eeeeeeeeuuuuuuuu", 2, false, true}, // eight edits: the first two are beyond reach
    };
    for (const auto &c : cases) {
        UndoHistory history;
        PixelGrid grid = state(0);
        int next = 1;
        for (const char *step = c.steps; *step; ++step) {
            if (*step == 'e')
                edit(history, grid, next++);
            else if (*step == 'u')
                history.undo(grid);
            else
                history.redo(grid);
        }
        EXPECT_EQ(grid, state(c.expected)) << c.steps;
        EXPECT_EQ(history.canUndo(), c.canUndo) << c.steps;
        EXPECT_EQ(history.canRedo(), c.canRedo) << c.steps;
    }
}

TEST(UndoHistoryTest, ClearForgetsBothStacks)
{
    UndoHistory history;
    PixelGrid grid = state(0);
    edit(history, grid, 1);
    edit(history, grid, 2);
    history.undo(grid);
    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.undo(grid));
    EXPECT_EQ(grid, state(1));
}

TEST(UndoHistoryTest, ASnapshotOfTheOtherKindIsNotRestored)
{
    UndoHistory history;
    PixelGrid logo = state(3);
    history.takeSnapshot(logo);
    PixelGrid picture(ImageKind::Picture);
    EXPECT_FALSE(history.undo(picture));
    EXPECT_EQ(picture, PixelGrid(ImageKind::Picture));
    EXPECT_EQ(history.undoCount(), 1);
}
