/*
 * Pins the grid's size for each kind and its colour rule, by which a cell is on only when its
 * value is exactly 0.
 */
#include "bitmap/PixelGrid.h"

#include <gtest/gtest.h>

TEST(PixelGridTest, NewGridHasTheKindsSizeAndIsAllOff)
{
    const struct { ImageKind kind; int height; } cases[] = {{ImageKind::Logo, 14}, {ImageKind::Picture, 28}};
    for (const auto &c : cases) {
        const PixelGrid grid(c.kind);
        EXPECT_EQ(grid.height(), c.height);
        EXPECT_EQ(grid.width(), 72);
        EXPECT_FALSE(grid.anyOn());
        // The bottom right cell shows that the whole area is filled and reachable.
        EXPECT_EQ(grid.at(c.height - 1, 71), PixelGrid::OffColour);
    }
}

TEST(PixelGridTest, OnlyExactZeroIsOn)
{
    PixelGrid grid(ImageKind::Logo);
    // One step away from zero is already off.
    grid.set(3, 4, 0x00000001);
    EXPECT_FALSE(grid.isOn(3, 4));
    EXPECT_FALSE(grid.anyOn());
    grid.set(13, 71, 0);
    EXPECT_TRUE(grid.isOn(13, 71));
    EXPECT_TRUE(grid.anyOn());
}

TEST(PixelGridTest, NormaliseRewritesEveryOffCellAndKeepsOnCells)
{
    PixelGrid grid(ImageKind::Picture);
    grid.fill(PixelGrid::White);
    grid.set(0, 0, 0);
    // This near-black value counts as off, so normalise() must replace it just like the white
    // cells.
    grid.set(27, 71, 0x00000001);
    grid.normalise();
    EXPECT_TRUE(grid.isOn(0, 0));
    EXPECT_EQ(grid.at(27, 71), PixelGrid::OffColour);
    EXPECT_EQ(grid.at(10, 10), PixelGrid::OffColour);
}
