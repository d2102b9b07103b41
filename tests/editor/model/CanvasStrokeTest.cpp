#include "editor/model/CanvasStroke.h"

#include "editor/model/CanvasGeometry.h"
#include "bitmap/PixelGrid.h"
#include "editor/model/UndoHistory.h"

#include "tests/editor/model/GridPrinter.h"

#include <gtest/gtest.h>

namespace {

// A point inside the cell's visible square.
QPoint inside(GridCell cell)
{
    return CanvasGeometry::cellSquare(cell).center();
}

const QPoint kOffCanvas(50, 50);

} // namespace

TEST(CanvasStrokeTest, APressAndItsDragFormOneUndoStep)
{
    PixelGrid grid(ImageKind::Logo);
    UndoHistory history;
    CanvasStroke stroke;
    EXPECT_TRUE(stroke.press(inside({2, 0}), grid, history, DrawingTool::Pen, PenColour::Black).onCanvas);
    for (int col = 1; col <= 20; ++col)
        stroke.move(inside({2, col}), grid, DrawingTool::Pen, PenColour::Black);
    stroke.release();
    EXPECT_EQ(history.undoCount(), 1);
    EXPECT_TRUE(grid.isOn(2, 20));

    stroke.press(inside({5, 5}), grid, history, DrawingTool::Pen, PenColour::Black);
    EXPECT_EQ(history.undoCount(), 2);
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
        stroke.press(inside({20, i}), grid, history, DrawingTool::Pen, PenColour::Black);
        stroke.release();
    }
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
    stroke.press(inside({0, 0}), grid, history, DrawingTool::Pen, PenColour::Black);
    stroke.move(inside({0, 10}), grid, DrawingTool::Pen, PenColour::Black);
    EXPECT_TRUE(grid.isOn(0, 10));
    for (int col = 1; col < 10; ++col)
        EXPECT_FALSE(grid.isOn(0, col)) << col;
}

TEST(CanvasStrokeTest, LeavingTheCanvasEndsTheStroke)
{
    PixelGrid grid(ImageKind::Logo);
    UndoHistory history;
    CanvasStroke stroke;
    stroke.press(inside({1, 1}), grid, history, DrawingTool::Pen, PenColour::Black);
    EXPECT_FALSE(stroke.move(kOffCanvas, grid, DrawingTool::Pen, PenColour::Black).onCanvas);
    EXPECT_FALSE(stroke.buttonDown());
    const CanvasStroke::Step back = stroke.move(inside({1, 2}), grid, DrawingTool::Pen, PenColour::Black);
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
    const CanvasStroke::Step step = stroke.press(inside({20, 3}), grid, history, DrawingTool::Eraser,
                                                 PenColour::Black);
    EXPECT_FALSE(step.onCanvas);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(grid, PixelGrid(ImageKind::Logo));
}

TEST(CanvasStrokeTest, WhitePenAndEraserBothLeaveOffCells)
{
    PixelGrid grid(ImageKind::Logo);
    grid.fill(PixelGrid::On);
    UndoHistory history;
    CanvasStroke stroke;
    stroke.press(inside({3, 3}), grid, history, DrawingTool::Pen, PenColour::White);
    stroke.move(inside({3, 10}), grid, DrawingTool::Eraser, PenColour::White);
    EXPECT_EQ(grid.at(3, 3), PixelGrid::OffColour);
    EXPECT_EQ(grid.at(3, 10), PixelGrid::White);
    EXPECT_FALSE(grid.isOn(3, 3));
    EXPECT_FALSE(grid.isOn(2, 11));
}
