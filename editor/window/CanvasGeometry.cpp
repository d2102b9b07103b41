/*
 * Converts between cells and client pixels from one origin and one pitch, so drawing and hit
 * testing agree.
 */
#include "editor/window/CanvasGeometry.h"

QRect CanvasGeometry::canvasRect(ImageKind kind)
{
    return QRect(kLeft, kTop, ImageKinds::kWidth * kPitch, ImageKinds::height(kind) * kPitch);
}

QRect CanvasGeometry::hitArea(ImageKind kind)
{
    // The last column and row of pixels of the canvas rectangle reach no cell.
    return canvasRect(kind).adjusted(0, 0, -1, -1);
}

std::optional<GridCell> CanvasGeometry::cellAt(QPoint point, ImageKind kind)
{
    // Must come before the division, which rounds towards zero: x = 160 would give (160 - 162) / 5
    // = 0, a false column 0.
    if (!hitArea(kind).contains(point))
        return std::nullopt;
    // The point (174, 390) gives row 8 / 5 = 1 and column 12 / 5 = 2.
    return GridCell{(point.y() - kTop) / kPitch, (point.x() - kLeft) / kPitch};
}

QPoint CanvasGeometry::cellOrigin(GridCell cell)
{
    return QPoint(kLeft + kPitch * cell.col, kTop + kPitch * cell.row);
}

QRect CanvasGeometry::cellSquare(GridCell cell)
{
    return QRect(cellOrigin(cell) + QPoint(1, 1), QSize(kSquareSize, kSquareSize));
}
