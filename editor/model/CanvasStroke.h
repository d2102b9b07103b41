#pragma once

#include "editor/model/GridCell.h"
#include "editor/model/ToolOperations.h"

#include <optional>
#include <vector>

class PixelGrid;
class UndoHistory;

// One press-drag-release of the left button over the zoomed canvas, told in cells: the view
// names the cell under the pointer, or none when the pointer is off the canvas. A press on a
// cell takes one undo snapshot and applies the tool; each move while the button stays down
// applies it to the cell moved to only (a fast drag leaves gaps). Leaving the canvas ends the
// stroke: coming back with the button still held paints nothing. A cell outside the grid
// counts as off the canvas.
class CanvasStroke
{
public:
    struct Step {
        bool onCanvas = false;         // the cell lies on the grid
        std::vector<GridCell> changed; // cells written, in order
    };

    // Left button down over this cell, or off the canvas.
    Step press(std::optional<GridCell> cell, PixelGrid &grid, UndoHistory &history, DrawingTool tool,
               PenColour colour);
    // Pointer moved over this cell, or off the canvas.
    Step move(std::optional<GridCell> cell, PixelGrid &grid, DrawingTool tool, PenColour colour);
    // Left button up.
    void release() { m_buttonDown = false; }
    // True between a press and the release or the pointer leaving the canvas.
    bool buttonDown() const { return m_buttonDown; }

private:
    // The cell when it lies on the grid.
    static std::optional<GridCell> onGrid(std::optional<GridCell> cell, const PixelGrid &grid);

    bool m_buttonDown = false;
};
