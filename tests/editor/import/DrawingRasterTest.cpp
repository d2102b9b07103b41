#include "editor/import/DrawingRaster.h"
#include "editor/import/ImageConverter.h"

#include <gtest/gtest.h>

TEST(DrawingRasterTest, HasTheClientAreaSizeAndKeepsColoursAsBgr)
{
    DrawingRaster raster;
    EXPECT_EQ(raster.size(), QSize(680, 570));
    EXPECT_EQ(raster.image().format(), QImage::Format_RGB32);
    raster.setPixel(10, 20, 0x00332211);
    EXPECT_EQ(raster.pixel(10, 20), 0x00332211u);
    // Red sits in the lowest byte of the system's colours.
    EXPECT_EQ(raster.image().pixel(10, 20), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(DrawingRaster::fromRgb(qRgb(0x11, 0x22, 0x33)), 0x00332211u);
}

TEST(DrawingRasterTest, OutsideReadsAreInvalidAndWritesIgnored)
{
    DrawingRaster raster(QSize(4, 3));
    const QPoint outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {1000000, 1000000}};
    for (const QPoint p : outside) {
        raster.setPixel(p.x(), p.y(), 0x00FFFFFF);
        EXPECT_EQ(raster.pixel(p.x(), p.y()), DrawingRaster::InvalidColour);
    }
    raster.fill(QRect(-10, -10, 12, 11), 0x00FFFFFF); // covers (0,0) and (1,0) only
    EXPECT_EQ(raster.pixel(1, 0), 0x00FFFFFFu);
    EXPECT_EQ(raster.pixel(2, 0), 0u);
    EXPECT_EQ(raster.pixel(0, 1), 0u);
}

TEST(DrawingRasterTest, SourceViewFrameIsTwoPixelsWideOnTheGivenLines)
{
    DrawingRaster raster;
    raster.drawPolyline(ImageConverter::framePoints(), 0x00FFFFFF, 2);
    const struct { int x, y; bool white; } cases[] = {
        {250, 56, true}, {250, 57, true}, {250, 58, false}, {250, 55, false},   // top
        {250, 241, true}, {250, 242, true}, {250, 243, false}, {250, 240, false}, // bottom
        {161, 150, true}, {162, 150, true}, {163, 150, false}, {160, 150, false}, // left
        {396, 150, true}, {397, 150, true}, {398, 150, false}, {395, 150, false}, // right
        {164, 59, false}, {394, 239, false}, // the source view inside stays untouched
    };
    for (const auto &c : cases)
        EXPECT_EQ(raster.pixel(c.x, c.y), c.white ? 0x00FFFFFFu : 0u) << c.x << "," << c.y;
}

TEST(DrawingRasterTest, StretchedPicturesAverageTheSourcePixels)
{
    // Black, black, white reduced to one pixel: an area average gives a third of white,
    // a point sample would give black or white.
    QImage strip(3, 1, QImage::Format_RGB32);
    strip.setPixel(0, 0, qRgb(0, 0, 0));
    strip.setPixel(1, 0, qRgb(0, 0, 0));
    strip.setPixel(2, 0, qRgb(255, 255, 255));
    DrawingRaster raster(QSize(8, 8));
    raster.drawStretched(QRect(2, 2, 1, 1), strip);
    const int red = int(raster.pixel(2, 2) & 0xFF);
    EXPECT_NEAR(red, 85, 2);
}

TEST(DrawingRasterTest, StretchedPicturesCoverTheTargetExactlyAndUpright)
{
    // Top half red, bottom half blue, enlarged into 40 x 20 at (10, 10).
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 0, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    DrawingRaster raster(QSize(64, 64));
    raster.drawStretched(QRect(10, 10, 40, 20), picture);
    EXPECT_EQ(raster.pixel(10, 10), 0x000000FFu);
    EXPECT_EQ(raster.pixel(49, 10), 0x000000FFu);
    EXPECT_EQ(raster.pixel(10, 29), 0x00FF0000u);
    EXPECT_EQ(raster.pixel(49, 29), 0x00FF0000u);
    const QPoint outside[] = {{9, 10}, {50, 10}, {10, 9}, {10, 30}};
    for (const QPoint p : outside)
        EXPECT_EQ(raster.pixel(p.x(), p.y()), 0u) << p.x() << "," << p.y();
    raster.drawStretched(QRect(0, 0, 0, 5), picture); // an empty target draws nothing
    EXPECT_EQ(raster.pixel(0, 0), 0u);
}

TEST(DrawingRasterTest, TransparentBlitsSkipTheTransparentColour)
{
    // A 3 x 3 bitmap with a white centre, the way the clip frames are drawn.
    QImage frame(3, 3, QImage::Format_RGB32);
    frame.fill(qRgb(0, 0, 0));
    frame.setPixel(1, 1, qRgb(255, 255, 255));
    frame.setPixel(2, 2, qRgb(10, 20, 30));
    DrawingRaster raster(QSize(8, 8));
    raster.fill(QRect(0, 0, 8, 8), 0x00847C3E);
    raster.drawTransparent(QPoint(6, 6), frame, 0x00FFFFFF); // cut at the surface's edge
    EXPECT_EQ(raster.pixel(6, 6), 0u);
    EXPECT_EQ(raster.pixel(7, 7), 0x00847C3Eu);
    raster.drawTransparent(QPoint(1, 1), frame, 0x00FFFFFF);
    EXPECT_EQ(raster.pixel(1, 1), 0u);
    EXPECT_EQ(raster.pixel(2, 2), 0x00847C3Eu);
    EXPECT_EQ(raster.pixel(3, 3), 0x001E140Au);
}
