/*
 * Drives CanvasStroke the way a mouse would: a press, moves and a release, with the test owning
 * the grid and the history. The press receives the history and takes the snapshot, while moves get
 * only the grid, so a whole drag is one undo step. Moves paint only while the stroke is active,
 * and leaving the canvas ends it just as a release does.
 */
#include "editor/model/CanvasStroke.h"

#include "bitmap/PixelGrid.h"
#include "editor/model/UndoHistory.h"

#include "tests/editor/model/GridPrinter.h"

#include <gtest/gtest.h>

namespace {

const std::optional<GridCell> kOffCanvas; // the pointer off the canvas

} // namespace

TEST(CanvasStrokeTest, APressAndItsDragFormOneUndoStep)
{
    PixelGrid grid(ImageKind::Logo);
    UndoHistory history;
    CanvasStroke stroke;
    EXPECT_TRUE(stroke.press(GridCell{2, 0}, grid, history, DrawingTool::Pen, PenColour::Black).onCanvas);
    // Twenty moves follow the press, yet the undo count stays at 1.
    for (int col = 1; col <= 20; ++col)
        stroke.move(GridCell{2, col}, grid, DrawingTool::Pen, PenColour::Black);
    stroke.release();
    EXPECT_EQ(history.undoCount(), 1);
    EXPECT_TRUE(grid.isOn(2, 20));

    stroke.press(GridCell{5, 5}, grid, history, DrawingTool::Pen, PenColour::Black);
    EXPECT_EQ(history.undoCount(), 2);
    // The first undo takes away the dot at row 5, the second the whole line on row 2.
    history.undo(grid);
    history.undo(grid);
    EXPECT_FALSE(grid.anyOn());
}

TEST(CanvasStrokeTest, SevenPressesLeaveSixSnapshots)
{
    PixelGrid grid(ImageKind::Picture);
    UndoHistory history;
    CanvasStroke stroke;
    for (int i = 0; i < 7; ++i) {
        stroke.press(GridCell{20, i}, grid, history, DrawingTool::Pen, PenColour::Black);
        stroke.release();
    }
    // The history holds six snapshots, so the seventh press pushes out the oldest, which was the
    // empty grid. Undoing everything therefore ends with the first cell still on.
    EXPECT_EQ(history.undoCount(), 6);
    while (history.undo(grid)) {
    }
    EXPECT_TRUE(grid.isOn(20, 0)) << "the state before the first press cannot come back";
}

TEST(CanvasStrokeTest, OnlyTheCellsUnderReportedPositionsArePainted)
{
    PixelGrid grid(ImageKind::Logo);
    UndoHistory history;
    CanvasStroke stroke;
    stroke.press(GridCell{0, 0}, grid, history, DrawingTool::Pen, PenColour::Black);
    stroke.move(GridCell{0, 10}, grid, DrawingTool::Pen, PenColour::Black);
    EXPECT_TRUE(grid.isOn(0, 10));
    // Positions are not joined up: a jump from column 0 to column 10 leaves columns 1 to 9
    // untouched.
    for (int col = 1; col < 10; ++col)
        EXPECT_FALSE(grid.isOn(0, col)) << col;
}

TEST(CanvasStrokeTest, LeavingTheCanvasEndsTheStroke)
{
    PixelGrid grid(ImageKind::Logo);
    UndoHistory history;
    CanvasStroke stroke;
    stroke.press(GridCell{1, 1}, grid, history, DrawingTool::Pen, PenColour::Black);
    EXPECT_FALSE(stroke.move(kOffCanvas, grid, DrawingTool::Pen, PenColour::Black).onCanvas);
    EXPECT_FALSE(stroke.buttonDown());
    // Coming back without a new press still reports a position on the canvas, but the stroke is
    // over, so no cell changes.
    const CanvasStroke::Step back = stroke.move(GridCell{1, 2}, grid, DrawingTool::Pen, PenColour::Black);
    EXPECT_TRUE(back.onCanvas);
    EXPECT_TRUE(back.changed.empty());
    EXPECT_FALSE(grid.isOn(1, 2));
}

TEST(CanvasStrokeTest, APressOffTheCanvasTakesNoSnapshot)
{
    PixelGrid grid(ImageKind::Logo);
    UndoHistory history;
    CanvasStroke stroke;
    // Row 20 exists only in a picture: on a logo that point is off the canvas.
    const CanvasStroke::Step step = stroke.press(GridCell{20, 3}, grid, history, DrawingTool::Eraser,
                                                 PenColour::Black);
    EXPECT_FALSE(step.onCanvas);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(grid, PixelGrid(ImageKind::Logo));
}

TEST(CanvasStrokeTest, CellsBeyondTheGridAreOffTheCanvas)
{
    // Each cell lies one step past a different edge of a logo, whose rows run from 0 to 13 and
    // columns from 0 to 71.
    for (const GridCell cell : {GridCell{-1, 0}, GridCell{0, -1}, GridCell{0, 72}, GridCell{14, 0}}) {
        PixelGrid grid(ImageKind::Logo);
        UndoHistory history;
        CanvasStroke stroke;
        EXPECT_FALSE(stroke.press(cell, grid, history, DrawingTool::Pen, PenColour::Black).onCanvas);
        // A valid press starts a stroke first, so that the next move shows the same cell ending
        // it.
        stroke.press(GridCell{0, 0}, grid, history, DrawingTool::Pen, PenColour::Black);
        EXPECT_FALSE(stroke.move(cell, grid, DrawingTool::Pen, PenColour::Black).onCanvas);
        EXPECT_FALSE(stroke.buttonDown()) << cell.row << "," << cell.col;
    }
}

TEST(CanvasStrokeTest, WhitePenAndEraserBothLeaveOffCells)
{
    PixelGrid grid(ImageKind::Logo);
    // Starting from a full grid makes both kinds of off cell visible. The white pen stores
    // OffColour in one cell, while the eraser stores White in a 3 by 3 block, so erasing at (3,
    // 10) also clears (2, 11).
    grid.fill(PixelGrid::On);
    UndoHistory history;
    CanvasStroke stroke;
    stroke.press(GridCell{3, 3}, grid, history, DrawingTool::Pen, PenColour::White);
    stroke.move(GridCell{3, 10}, grid, DrawingTool::Eraser, PenColour::White);
    EXPECT_EQ(grid.at(3, 3), PixelGrid::OffColour);
    EXPECT_EQ(grid.at(3, 10), PixelGrid::White);
    EXPECT_FALSE(grid.isOn(3, 3));
    EXPECT_FALSE(grid.isOn(2, 11));
}
