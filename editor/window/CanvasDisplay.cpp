#include "editor/window/CanvasDisplay.h"

#include "editor/import/DrawingRaster.h"
#include "editor/model/CanvasGeometry.h"
#include "editor/model/PixelGrid.h"

namespace {

constexpr quint32 kYellow = 0x0000FFFF;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr int kPreviewHeight = 28;
constexpr int kPitch = CanvasGeometry::kPitch;

} // namespace

CanvasDisplay::CanvasDisplay(DrawingRaster &raster)
    : m_raster(raster)
{
}

void CanvasDisplay::drawCanvas(const PixelGrid &grid)
{
    const QRect area = CanvasGeometry::canvasRect(grid.kind());
    m_raster.fill(area, kBackground);
    m_raster.fill(area.adjusted(1, 1, -1, -1), kWhite);
    drawSquares(grid);
    drawGridLines(grid.kind());
}

void CanvasDisplay::drawGridLines(ImageKind kind)
{
    // The lines run one pixel past the canvas rectangle at the right and the bottom, closing
    // the last column and row of squares.
    const int left = CanvasGeometry::kLeft;
    const int top = CanvasGeometry::kTop;
    const int right = left + kPitch * ImageKinds::kWidth;
    const int bottom = top + kPitch * ImageKinds::height(kind);
    for (int y = top + kPitch; y < bottom + kPitch; y += kPitch)
        m_raster.fill(QRect(left, y, right - left, 1), kBackground);
    for (int x = left + kPitch; x < right + kPitch; x += kPitch)
        m_raster.fill(QRect(x, top, 1, bottom - top), kBackground);
}

void CanvasDisplay::drawSquares(const PixelGrid &grid)
{
    for (int row = 0; row < grid.height(); ++row)
        for (int col = 0; col < grid.width(); ++col)
            drawSquare(grid, GridCell{row, col});
}

void CanvasDisplay::drawSquare(const PixelGrid &grid, GridCell cell)
{
    // Pixel writes: a painter per square would cost more than the square itself.
    const QRect square = CanvasGeometry::cellSquare(cell);
    const quint32 colour = grid.isOn(cell.row, cell.col) ? kBlack : kWhite;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            m_raster.setPixel(x, y, colour);
}

void CanvasDisplay::drawPreview(PixelGrid &grid)
{
    m_raster.fill(QRect(kPreviewOrigin, QSize(ImageKinds::kWidth, kPreviewHeight)), PixelGrid::OffColour);
    grid.normalise();
    for (int row = 0; row < grid.height(); ++row)
        for (int col = 0; col < grid.width(); ++col)
            m_raster.setPixel(kPreviewOrigin.x() + col, kPreviewOrigin.y() + row, grid.at(row, col));
}

void CanvasDisplay::drawDecoration(const QImage &decoration)
{
    m_raster.drawTransparent(kDecorationOrigin, decoration, kYellow);
}

void CanvasDisplay::clear(const QRect &area)
{
    m_raster.fill(area, kBackground);
}

void CanvasDisplay::clearCanvasArea()
{
    clear(QRect(CanvasGeometry::kLeft, CanvasGeometry::kTop, 362, 142));
}
