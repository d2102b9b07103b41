/*
 * Writes tool strokes and whole-grid commands straight into the grid it is given, keeping no state
 * of its own. apply() picks the tool and passes back the cells written, while the four moves share
 * shift() with different steps. Vacated and erased cells get White rather than OffColour, so a
 * caller that needs one off colour must normalise afterwards.
 */
#include "editor/model/ToolOperations.h"

#include "bitmap/PixelGrid.h"

std::vector<GridCell> ToolOperations::apply(PixelGrid &grid, DrawingTool tool, PenColour colour, GridCell cell)
{
    switch (tool) {
    case DrawingTool::Pen:
        return pen(grid, colour, cell);
    case DrawingTool::Eraser:
        return eraser(grid, cell);
    case DrawingTool::Line:
        break;
    }
    return {};
}

std::vector<GridCell> ToolOperations::pen(PixelGrid &grid, PenColour colour, GridCell cell)
{
    if (!grid.contains(cell.row, cell.col))
        return {};
    grid.set(cell.row, cell.col, colour == PenColour::Black ? PixelGrid::On : PixelGrid::OffColour);
    return {cell};
}

std::vector<GridCell> ToolOperations::eraser(PixelGrid &grid, GridCell cell)
{
    const int r = cell.row;
    const int c = cell.col;
    if (!grid.contains(r, c))
        return {};
    // This order is also the order of the returned cells. At the corner (0, 0) five targets fall
    // outside, leaving (0, 0), (1, 1), (0, 1), (1, 0).
    const GridCell order[] = {
        {r, c},
        {r - 1, c - 1}, {r + 1, c - 1}, {r, c - 1},
        {r - 1, c + 1}, {r + 1, c + 1}, {r, c + 1},
        {r - 1, c}, {r + 1, c},
    };
    std::vector<GridCell> written;
    for (const GridCell &target : order) {
        if (!grid.contains(target.row, target.col))
            continue;
        grid.set(target.row, target.col, PixelGrid::White);
        written.push_back(target);
    }
    return written;
}

void ToolOperations::invert(PixelGrid &grid)
{
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col)
            grid.set(row, col, grid.isOn(row, col) ? PixelGrid::OffColour : PixelGrid::On);
    }
}

void ToolOperations::move(PixelGrid &grid, MoveDirection direction)
{
    switch (direction) {
    case MoveDirection::Right:
        return shift(grid, 0, 1);
    case MoveDirection::Left:
        return shift(grid, 0, -1);
    case MoveDirection::Up:
        return shift(grid, -1, 0);
    case MoveDirection::Down:
        return shift(grid, 1, 0);
    }
}

void ToolOperations::shift(PixelGrid &grid, int rowStep, int colStep)
{
    // Reading from a copy is essential: in place, a right shift would first whiten column 0, then
    // carry that white across the whole row.
    const PixelGrid before = grid;
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col) {
            // Looks backwards from target to source. For Right, colStep is 1, so column 5 takes
            // column 4, and column 0 looks at -1, which is outside and becomes white.
            const int fromRow = row - rowStep;
            const int fromCol = col - colStep;
            grid.set(row, col, before.contains(fromRow, fromCol) ? before.at(fromRow, fromCol) : PixelGrid::White);
        }
    }
}
