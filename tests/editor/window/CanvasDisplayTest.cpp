// CanvasDisplay's decoration: which of its pixels reach the raster and in which colour.

#include "editor/window/CanvasDisplay.h"

#include "editor/import/DrawingRaster.h"

#include <gtest/gtest.h>

TEST(CanvasDisplayTest, TheDecorationLeavesTheRasterAsItWasWhereItIsYellow)
{
    constexpr quint32 kUnder = 0x00563412; // the raster's colour before, blue-green-red order
    const struct {
        QRgb decoration;
        quint32 shown; // blue-green-red order, as the raster reads
    } cases[] = {
        {qRgb(255, 255, 0), kUnder},          // yellow: left out
        {qRgb(200, 10, 30), 0x001E0AC8},      // any other colour covers the raster
        {qRgb(255, 255, 1), 0x0001FFFF},      // one step from yellow is not yellow
        {qRgb(0, 0, 0), 0x00000000},          // black is a colour, not a hole
    };
    QImage decoration(int(std::size(cases)), 1, QImage::Format_RGB32);
    for (int x = 0; x < decoration.width(); ++x)
        decoration.setPixel(x, 0, cases[x].decoration);
    DrawingRaster raster(QSize(10, 40));
    CanvasDisplay display(raster);
    // Twice: the keyed picture is made at the first draw and kept for the next.
    for (int draw = 0; draw < 2; ++draw) {
        raster.fill(QRect(QPoint(0, 0), raster.size()), kUnder);
        display.drawDecoration(decoration);
        const QPoint origin = CanvasDisplay::kDecorationOrigin;
        for (int x = 0; x < decoration.width(); ++x)
            EXPECT_EQ(raster.pixel(origin.x() + x, origin.y()), cases[x].shown) << "draw " << draw << " x " << x;
        EXPECT_EQ(raster.pixel(origin.x() + decoration.width(), origin.y()), kUnder) << "beside it";
    }
}
