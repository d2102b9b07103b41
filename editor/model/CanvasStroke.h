#pragma once

#include "editor/model/GridCell.h"
#include "editor/model/ToolOperations.h"

#include <QPoint>

#include <vector>

class PixelGrid;
class UndoHistory;

// One press-drag-release of the left button over the zoomed canvas. A press on the canvas
// takes one undo snapshot and applies the tool; each move while the button stays down
// applies it to the cell under that position only (a fast drag leaves gaps). Leaving the
// canvas ends the stroke: coming back with the button still held paints nothing.
class CanvasStroke
{
public:
    struct Step {
        bool onCanvas = false;         // the point lies in the hit area of the grid's kind
        std::vector<GridCell> changed; // cells written, in order
    };

    // Left button down at a client point.
    Step press(QPoint point, PixelGrid &grid, UndoHistory &history, DrawingTool tool, PenColour colour);
    // Pointer moved to a client point.
    Step move(QPoint point, PixelGrid &grid, DrawingTool tool, PenColour colour);
    // Left button up.
    void release() { m_buttonDown = false; }
    // True between a press and the release or the pointer leaving the canvas.
    bool buttonDown() const { return m_buttonDown; }

private:
    bool m_buttonDown = false;
};
