/*
 * Turns pointer positions into grid writes, with the button flag as the one state kept between
 * calls. A press raises the flag and moves paint only while it is up. Off-grid cells are dropped
 * first, so the tools receive cells that exist.
 */
#include "editor/model/CanvasStroke.h"

#include "bitmap/PixelGrid.h"
#include "editor/model/UndoHistory.h"

std::optional<GridCell> CanvasStroke::onGrid(std::optional<GridCell> cell, const PixelGrid &grid)
{
    if (cell && grid.contains(cell->row, cell->col))
        return cell;
    return std::nullopt;
}

CanvasStroke::Step CanvasStroke::press(std::optional<GridCell> cell, PixelGrid &grid, UndoHistory &history,
                                       DrawingTool tool, PenColour colour)
{
    m_buttonDown = true;
    cell = onGrid(cell, grid);
    if (!cell)
        return {};
    // Must come before apply, which writes the grid in place. Moves take no snapshot, so one undo
    // reverts the whole stroke.
    history.takeSnapshot(grid);
    return {true, ToolOperations::apply(grid, tool, colour, *cell)};
}

CanvasStroke::Step CanvasStroke::move(std::optional<GridCell> cell, PixelGrid &grid, DrawingTool tool,
                                      PenColour colour)
{
    cell = onGrid(cell, grid);
    if (!cell) {
        m_buttonDown = false;
        return {};
    }
    if (!m_buttonDown)
        return {true, {}};
    return {true, ToolOperations::apply(grid, tool, colour, *cell)};
}
