#pragma once

#include "editor/model/GridCell.h"
#include "bitmap/ImageKind.h"

#include <QImage>
#include <QRect>

class DrawingRaster;
class PixelGrid;

// Draws the grid being edited into the main window's raster, twice: enlarged on the zoomed
// canvas (4 x 4 squares on a 5-pixel pitch, black for on and white for off, with grid
// lines) and at its real size in the actual-size preview at (40, 200). All positions are
// client pixels of the main window.
class CanvasDisplay
{
public:
    static constexpr QPoint kPreviewOrigin{40, 200};
    static constexpr QPoint kDecorationOrigin{0, 28};

    explicit CanvasDisplay(DrawingRaster &raster);

    // The whole canvas of the grid's kind: white with a border, the squares, the grid lines.
    void drawCanvas(const PixelGrid &grid);
    // Only the cell squares.
    void drawSquares(const PixelGrid &grid);
    // One cell's square.
    void drawSquare(const PixelGrid &grid, GridCell cell);
    // The 72 x 28 preview area: OffColour, then the grid's cells, black for on and OffColour
    // for off.
    void drawPreview(const PixelGrid &grid);
    // The window's decoration picture; its yellow pixels are left out.
    void drawDecoration(const QImage &decoration);
    // Paints the area in the window background.
    void clear(const QRect &area);
    // The canvas area as tall as a picture's (362 x 142 from the canvas origin), so nothing
    // of a taller canvas remains.
    void clearCanvasArea();

private:
    void drawGridLines(ImageKind kind);
    void blit(QPoint topLeft, const QImage &layer);

    DrawingRaster &m_raster;
    // The decoration with its yellow keyed out, and the picture it was made from.
    QImage m_decoration;
    qint64 m_decorationSource = 0;
};
