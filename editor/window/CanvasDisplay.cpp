#include "editor/window/CanvasDisplay.h"

#include "editor/import/DrawingRaster.h"
#include "editor/window/CanvasGeometry.h"
#include "bitmap/PixelGrid.h"
#include "resources/colours/ProgramColours.h"
#include "widgets/ColourKey.h"

#include <algorithm>

namespace {

constexpr quint32 kYellow = 0x0000FFFF;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr int kPreviewHeight = 28;
constexpr int kPitch = CanvasGeometry::kPitch;

QRgb opaque(quint32 colour)
{
    return DrawingRaster::toRgb(colour) | 0xFF000000;
}

} // namespace

CanvasDisplay::CanvasDisplay(DrawingRaster &raster)
    : m_raster(raster)
{
}

void CanvasDisplay::drawCanvas(const PixelGrid &grid)
{
    const QRect area = CanvasGeometry::canvasRect(grid.kind());
    m_raster.fill(area, ProgramColours::kBackground);
    m_raster.fill(area.adjusted(1, 1, -1, -1), kWhite);
    drawSquares(grid);
    drawGridLines(grid.kind());
}

// Each layer is composed in a picture of its own and blitted with one painter: a painter
// per line, square or pixel costs more than the drawing itself. Transparent pixels of a
// layer leave the raster as it was.

void CanvasDisplay::drawGridLines(ImageKind kind)
{
    // The lines run one pixel past the canvas rectangle at the right and the bottom, closing
    // the last column and row of squares.
    const int width = kPitch * ImageKinds::kWidth + 1;
    const int height = kPitch * ImageKinds::height(kind) + 1;
    QImage lines(width, height, QImage::Format_ARGB32);
    lines.fill(Qt::transparent);
    const QRgb colour = opaque(ProgramColours::kBackground);
    // Rows and columns of the lines only: a test at every pixel costs more than the drawing.
    auto *pixels = reinterpret_cast<QRgb *>(lines.bits());
    const qsizetype stride = lines.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (int y = kPitch; y < height; y += kPitch)
        std::fill_n(pixels + y * stride, width - 1, colour);
    for (int y = 0; y < height - 1; ++y)
        for (int x = kPitch; x < width; x += kPitch)
            pixels[y * stride + x] = colour;
    blit(QPoint(CanvasGeometry::kLeft, CanvasGeometry::kTop), lines);
}

void CanvasDisplay::drawSquares(const PixelGrid &grid)
{
    const QRect first = CanvasGeometry::cellSquare(GridCell{0, 0});
    QImage squares(kPitch * grid.width(), kPitch * grid.height(), QImage::Format_ARGB32);
    squares.fill(Qt::transparent);
    // The pixels are reached once: each scanLine() of a writable image checks for sharing.
    auto *pixels = reinterpret_cast<QRgb *>(squares.bits());
    const qsizetype stride = squares.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col) {
            const QRgb colour = opaque(grid.isOn(row, col) ? kBlack : kWhite);
            QRgb *corner = pixels + row * kPitch * stride + col * kPitch;
            for (int y = 0; y < CanvasGeometry::kSquareSize; ++y)
                std::fill_n(corner + y * stride, CanvasGeometry::kSquareSize, colour);
        }
    }
    blit(first.topLeft(), squares);
}

void CanvasDisplay::drawSquare(const PixelGrid &grid, GridCell cell)
{
    m_raster.fill(CanvasGeometry::cellSquare(cell), grid.isOn(cell.row, cell.col) ? kBlack : kWhite);
}

void CanvasDisplay::drawPreview(const PixelGrid &grid)
{
    QImage preview(ImageKinds::kWidth, kPreviewHeight, QImage::Format_ARGB32);
    preview.fill(opaque(PixelGrid::OffColour));
    for (int row = 0; row < grid.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(preview.scanLine(row));
        for (int col = 0; col < grid.width(); ++col)
            line[col] = opaque(grid.isOn(row, col) ? PixelGrid::On : PixelGrid::OffColour);
    }
    blit(kPreviewOrigin, preview);
}

void CanvasDisplay::drawDecoration(const QImage &decoration)
{
    if (decoration.cacheKey() != m_decorationSource) {
        m_decorationSource = decoration.cacheKey();
        // Premultiplied, the form the raster blends without converting every pixel at every
        // draw. Keyed pixels are wholly clear or wholly opaque, the same in both forms, so
        // the pixels are relabelled rather than converted.
        m_decoration = ColourKey::apply(decoration, DrawingRaster::toRgb(kYellow));
        m_decoration.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    blit(kDecorationOrigin, m_decoration);
}

void CanvasDisplay::blit(QPoint topLeft, const QImage &layer)
{
    m_raster.drawStretched(QRect(topLeft, layer.size()), layer);
}

void CanvasDisplay::clear(const QRect &area)
{
    m_raster.fill(area, ProgramColours::kBackground);
}

void CanvasDisplay::clearCanvasArea()
{
    clear(QRect(CanvasGeometry::kLeft, CanvasGeometry::kTop, 362, 142));
}
