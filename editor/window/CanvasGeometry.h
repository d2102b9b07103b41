#pragma once

#include "editor/model/GridCell.h"
#include "bitmap/ImageKind.h"

#include <QPoint>
#include <QRect>

#include <optional>

// Where the zoomed canvas sits in the main window's client area and how client pixels map
// to cells: cell (row, column) owns the 5 x 5 block at (162 + 5 * column, 382 + 5 * row) and
// shows as the 4 x 4 square one pixel further right and down.
class CanvasGeometry
{
public:
    static constexpr int kLeft = 162;
    static constexpr int kTop = 382;
    static constexpr int kPitch = 5;
    static constexpr int kSquareSize = 4;

    // The canvas rectangle of the kind, its 1-pixel border included: (162, 382) up to but
    // excluding (522, 452) for a logo and (522, 522) for a picture.
    static QRect canvasRect(ImageKind kind);
    // The points that reach a cell of the kind: (162, 382) up to but excluding (521, 451)
    // for a logo and (521, 521) for a picture.
    static QRect hitArea(ImageKind kind);
    // The cell under a client point, or nothing when the point is outside the kind's hit area.
    static std::optional<GridCell> cellAt(QPoint point, ImageKind kind);
    // The top-left corner of the cell's 5 x 5 block.
    static QPoint cellOrigin(GridCell cell);
    // The visible 4 x 4 square of the cell.
    static QRect cellSquare(GridCell cell);
};
