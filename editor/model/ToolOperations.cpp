#include "editor/model/ToolOperations.h"

#include "editor/model/PixelGrid.h"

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
        shiftColumns(grid, 1);
        break;
    case MoveDirection::Left:
        shiftColumns(grid, -1);
        break;
    case MoveDirection::Up:
        shiftRows(grid, -1);
        break;
    case MoveDirection::Down:
        shiftRows(grid, 1);
        break;
    }
}

// step 1 takes every cell from its left neighbour, step -1 from its right neighbour.
void ToolOperations::shiftColumns(PixelGrid &grid, int step)
{
    const int last = grid.width() - 1;
    const int blank = step > 0 ? 0 : last;
    for (int row = 0; row < grid.height(); ++row) {
        if (step > 0) {
            for (int col = last; col >= 1; --col)
                grid.set(row, col, grid.at(row, col - 1));
        } else {
            for (int col = 0; col < last; ++col)
                grid.set(row, col, grid.at(row, col + 1));
        }
        grid.set(row, blank, PixelGrid::White);
    }
}

// step 1 takes every row from the one above, step -1 from the one below.
void ToolOperations::shiftRows(PixelGrid &grid, int step)
{
    const int last = grid.height() - 1;
    const int blank = step > 0 ? 0 : last;
    for (int col = 0; col < grid.width(); ++col) {
        if (step > 0) {
            for (int row = last; row >= 1; --row)
                grid.set(row, col, grid.at(row - 1, col));
        } else {
            for (int row = 0; row < last; ++row)
                grid.set(row, col, grid.at(row + 1, col));
        }
        grid.set(blank, col, PixelGrid::White);
    }
}
