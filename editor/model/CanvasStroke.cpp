#include "editor/model/CanvasStroke.h"

#include "editor/model/CanvasGeometry.h"
#include "bitmap/PixelGrid.h"
#include "editor/model/UndoHistory.h"

CanvasStroke::Step CanvasStroke::press(QPoint point, PixelGrid &grid, UndoHistory &history, DrawingTool tool,
                                       PenColour colour)
{
    m_buttonDown = true;
    const std::optional<GridCell> cell = CanvasGeometry::cellAt(point, grid.kind());
    if (!cell)
        return {};
    history.takeSnapshot(grid);
    return {true, ToolOperations::apply(grid, tool, colour, *cell)};
}

CanvasStroke::Step CanvasStroke::move(QPoint point, PixelGrid &grid, DrawingTool tool, PenColour colour)
{
    const std::optional<GridCell> cell = CanvasGeometry::cellAt(point, grid.kind());
    if (!cell) {
        m_buttonDown = false;
        return {};
    }
    if (!m_buttonDown)
        return {true, {}};
    return {true, ToolOperations::apply(grid, tool, colour, *cell)};
}
