/*
 * Exercises the drawing operations directly on a PixelGrid, without strokes, history or a document
 * around them. Pen, eraser and apply return the cells they wrote, while invert and move change the
 * whole grid in place. These functions may leave White as well as OffColour in off cells, so the
 * tests compare exact values and not just on or off.
 */
#include "editor/model/ToolOperations.h"

#include "bitmap/PixelGrid.h"

#include "tests/editor/model/GridCounts.h"
#include "tests/editor/model/GridPrinter.h"

#include <gtest/gtest.h>

TEST(ToolOperationsTest, PenStoresBlackOrOffColour)
{
    PixelGrid grid(ImageKind::Logo);
    EXPECT_EQ(ToolOperations::pen(grid, PenColour::Black, {2, 3}), (std::vector<GridCell>{{2, 3}}));
    EXPECT_EQ(grid.at(2, 3), PixelGrid::On);
    ToolOperations::pen(grid, PenColour::White, {2, 3});
    EXPECT_EQ(grid.at(2, 3), PixelGrid::OffColour);
    // A cell outside the grid gives an empty list and writes nothing, so callers need no range
    // check of their own.
    EXPECT_TRUE(ToolOperations::pen(grid, PenColour::Black, {14, 0}).empty()) << "row 14 is outside a logo";
    EXPECT_FALSE(grid.anyOn());
}

TEST(ToolOperationsTest, EraserWhitensTheBlockCutAtTheEdges)
{
    // The eraser covers 3 by 3 cells around its centre, minus whatever falls outside. A corner
    // keeps 2 * 2 = 4, an edge 2 * 3 = 6 and the inside 9. Cell (26, 70) of a picture still has a
    // full block, as rows 25 to 27 and columns 69 to 71 all exist.
    const struct {
        ImageKind kind;
        GridCell cell;
        int cleared;
    } cases[] = {
        {ImageKind::Logo, {0, 0}, 4},
        {ImageKind::Logo, {13, 71}, 4},
        {ImageKind::Logo, {0, 30}, 6},
        {ImageKind::Logo, {7, 0}, 6},
        {ImageKind::Logo, {5, 5}, 9},
        {ImageKind::Picture, {27, 0}, 4},
        {ImageKind::Picture, {26, 70}, 9},
    };
    for (const auto &c : cases) {
        PixelGrid grid(c.kind);
        grid.fill(PixelGrid::On);
        const std::vector<GridCell> written = ToolOperations::eraser(grid, c.cell);
        EXPECT_EQ(static_cast<int>(written.size()), c.cleared) << c.cell.row << "," << c.cell.col;
        // The list and the grid must agree on the number, so no cell is reported twice or whitened
        // without being reported.
        EXPECT_EQ(countOf(grid, PixelGrid::White), c.cleared) << c.cell.row << "," << c.cell.col;
        for (const GridCell &cell : written) {
            EXPECT_LE(std::abs(cell.row - c.cell.row), 1);
            EXPECT_LE(std::abs(cell.col - c.cell.col), 1);
        }
    }
}

TEST(ToolOperationsTest, EraserWritesInItsFixedOrder)
{
    PixelGrid grid(ImageKind::Logo);
    // The centre comes first, then the left column, the right column, and last the cells above and
    // below. Each side column goes upper, lower, middle. At the corner the same order holds with
    // the outside cells left out.
    const std::vector<GridCell> inner = {{5, 5}, {4, 4}, {6, 4}, {5, 4}, {4, 6}, {6, 6}, {5, 6}, {4, 5}, {6, 5}};
    EXPECT_EQ(ToolOperations::eraser(grid, {5, 5}), inner);
    const std::vector<GridCell> corner = {{0, 0}, {1, 1}, {0, 1}, {1, 0}};
    EXPECT_EQ(ToolOperations::eraser(grid, {0, 0}), corner);
}

TEST(ToolOperationsTest, LineChangesNothing)
{
    PixelGrid grid(ImageKind::Logo);
    // The line tool is accepted by apply but writes no cell, so the returned list is empty.
    EXPECT_TRUE(ToolOperations::apply(grid, DrawingTool::Line, PenColour::Black, {1, 1}).empty());
    EXPECT_EQ(grid, PixelGrid(ImageKind::Logo));
}

TEST(ToolOperationsTest, InvertFlipsEveryCell)
{
    PixelGrid grid(ImageKind::Picture);
    grid.set(0, 0, PixelGrid::On);
    grid.set(1, 1, PixelGrid::White);
    // A value that is neither On nor one of the named off colours still counts as off, and so
    // inverts to On.
    grid.set(2, 2, 0x00000001);
    ToolOperations::invert(grid);
    EXPECT_EQ(grid.at(0, 0), PixelGrid::OffColour);
    EXPECT_EQ(grid.at(1, 1), PixelGrid::On);
    EXPECT_EQ(grid.at(2, 2), PixelGrid::On);
    // A picture has 28 * 72 = 2016 cells, and only the one that was on is now off.
    EXPECT_EQ(onCount(grid), 2016 - 1);
    ToolOperations::invert(grid);
    EXPECT_EQ(onCount(grid), 1);
}

TEST(ToolOperationsTest, MovesShiftByOneAndBlankTheEmptiedEdge)
{
    const struct {
        MoveDirection direction;
        GridCell from, to;
        bool rowBlank; // the emptied edge is a row (else a column)
        int blankIndex;
    } cases[] = {
        {MoveDirection::Right, {3, 10}, {3, 11}, false, 0},
        {MoveDirection::Left, {3, 10}, {3, 9}, false, 71},
        {MoveDirection::Up, {3, 10}, {2, 10}, true, 13},
        {MoveDirection::Down, {3, 10}, {4, 10}, true, 0},
    };
    for (const auto &c : cases) {
        PixelGrid grid(ImageKind::Logo);
        grid.set(c.from.row, c.from.col, PixelGrid::On);
        ToolOperations::move(grid, c.direction);
        EXPECT_TRUE(grid.isOn(c.to.row, c.to.col)) << int(c.direction);
        EXPECT_EQ(onCount(grid), 1) << int(c.direction);
        // A blank row is as long as the grid is wide, 72 cells, and a blank column as long as it
        // is high, 14 cells.
        const int blanks = c.rowBlank ? grid.width() : grid.height();
        for (int i = 0; i < blanks; ++i) {
            const quint32 cell = c.rowBlank ? grid.at(c.blankIndex, i) : grid.at(i, c.blankIndex);
            // The emptied edge gets White, not OffColour, so code that needs a single off value
            // has to normalise after a move.
            EXPECT_EQ(cell, PixelGrid::White) << int(c.direction) << " at " << i;
        }
    }
}

TEST(ToolOperationsTest, PixelsPushedOverTheEdgeAreLost)
{
    // The number of moves equals the grid's size in that direction: 72 columns, or 14 or 28 rows.
    // Each move pushes one line out, so a full logo moved right 71 times has one column left and
    // the next move empties it.
    const struct {
        ImageKind kind;
        MoveDirection direction;
        int times;
    } cases[] = {
        {ImageKind::Logo, MoveDirection::Right, 72},
        {ImageKind::Logo, MoveDirection::Left, 72},
        {ImageKind::Logo, MoveDirection::Up, 14},
        {ImageKind::Picture, MoveDirection::Down, 28},
    };
    for (const auto &c : cases) {
        PixelGrid grid(c.kind);
        grid.fill(PixelGrid::On);
        for (int i = 0; i < c.times - 1; ++i)
            ToolOperations::move(grid, c.direction);
        EXPECT_TRUE(grid.anyOn()) << "one line is still left after " << c.times - 1 << " moves";
        ToolOperations::move(grid, c.direction);
        EXPECT_FALSE(grid.anyOn()) << int(c.direction);
        // One move more shows that nothing wraps round to the other side.
        ToolOperations::move(grid, c.direction);
        EXPECT_FALSE(grid.anyOn()) << int(c.direction);
    }
}
