/*
 * Pins the text form of a grid: a 32-character header, then one character per pixel, `1` for on.
 */
#include "bitmap/BitString.h"

#include "bitmap/PixelGrid.h"

#include <gtest/gtest.h>

TEST(BitStringTest, AllOffLogoIsHeaderThenZeros)
{
    PixelGrid logo(ImageKind::Logo);
    logo.set(5, 5, PixelGrid::White); // every non-zero value is off
    const QString bits = BitString::fromGrid(logo);
    // In groups of eight the header reads 0, 72, 14, 1, and 72 x 14 gives the 1008 pixels.
    EXPECT_EQ(bits, QStringLiteral("00000000010010000000111000000001") + QString(1008, QLatin1Char('0')));
}

TEST(BitStringTest, AllOnPictureHasPictureHeaderAndOnes)
{
    PixelGrid picture(ImageKind::Picture);
    picture.fill(PixelGrid::On);
    const QString bits = BitString::fromGrid(picture);
    // The header differs only in the height, 28, and 72 x 28 = 2016.
    EXPECT_EQ(bits, QStringLiteral("00000000010010000001110000000001") + QString(2016, QLatin1Char('1')));
    EXPECT_EQ(bits.size(), BitString::length(ImageKind::Picture));
}

TEST(BitStringTest, PixelsRunRowByRowFromTheTopLeft)
{
    // The position is 32 + row * 72 + col, so row 13, column 71 gives 32 + 936 + 71 = 1039.
    const struct {
        ImageKind kind;
        int row, col;
        int position;
    } cases[] = {
        {ImageKind::Logo, 0, 0, 32},
        {ImageKind::Logo, 0, 71, 103},
        {ImageKind::Logo, 1, 0, 104},
        {ImageKind::Logo, 13, 71, 1039},
        {ImageKind::Picture, 27, 71, 2047},
    };
    for (const auto &c : cases) {
        PixelGrid grid(c.kind);
        grid.set(c.row, c.col, PixelGrid::On);
        const QString bits = BitString::fromGrid(grid);
        // The header has ones of its own, so counting starts after it.
        EXPECT_EQ(bits.mid(BitString::kHeaderLength).count(QLatin1Char('1')), 1) << c.row << "," << c.col;
        EXPECT_EQ(bits.indexOf(QLatin1Char('1'), BitString::kHeaderLength), c.position) << c.row << "," << c.col;
    }
}
