/*
 * Pins down how colours become grey and how a threshold then splits the cells into On and White.
 * The tables follow that path: a colour's grey form, whose low byte is the grey value, then a
 * fixed threshold over a uniform grid, then the automatic search, which climbs from a given start
 * until enough cells are on. The search runs on cells already turned grey, which greyLogo
 * supplies.
 */
#include "editor/photo/GreyThreshold.h"
#include "bitmap/PixelGrid.h"
#include "tests/editor/model/GridCounts.h"

#include <gtest/gtest.h>

namespace {

// A logo whose first `dark` cells hold the grey form of darkColour, the rest pure white.
PixelGrid greyLogo(quint32 darkColour, int dark)
{
    PixelGrid grid(ImageKind::Logo);
    grid.fill(0x00FFFFFF);
    // Fills row by row over 72 columns: i = 80 is row 1, column 8, and a count of 1008 covers all
    // 14 rows.
    for (int i = 0; i < dark; ++i)
        grid.set(i / 72, i % 72, darkColour);
    GreyThreshold::toGrey(grid);
    return grid;
}

} // namespace

TEST(GreyThresholdTest, GreyCellRoundsEachProductToSinglePrecision)
{
    const struct { quint32 colour; quint32 grey; } cases[] = {
        {0x00FFFFFF, 0x00FFFFFE}, // white: g 254, the single-precision sum rounds up to 255
        {0x00808080, 0x0080807F}, // grey 128: g 127
        {0x007F7F7F, 0x007F7F7E},
        {0x00818181, 0x00818181},
        {0x00010101, 0x00010100},
        {0x00000000, 0x00000000},
        {0x000000FF, 0x004C4C4C}, // red 255
        {0x0000FF00, 0x00969696}, // green 255
        {0x00FF0000, 0x001C1C1C}, // blue 255
        {0x00847C3E, 0x006A6A6A}, // the window background: 106
        {0x00979894, 0x00969696}, // OffColour: 150
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GreyThreshold::greyCell(c.colour), c.grey) << std::hex << c.colour;
        EXPECT_EQ(GreyThreshold::greyValue(c.colour), int(c.grey & 0xFF));
    }
}

TEST(GreyThresholdTest, ThresholdTurnsCellsBelowItOnAndTheRestWhite)
{
    const struct { int grey; int threshold; bool on; } cases[] = {
        {127, 128, true}, {128, 128, false}, {0, 0, false}, {0, 1, true},
        {254, 255, true}, {255, 255, false}, {254, 254, false},
    };
    for (const auto &c : cases) {
        PixelGrid grid(ImageKind::Picture);
        // Only the low byte carries the grey. The other two colour bytes stay at 0xFF, so a
        // comparison that read them would leave grey 127 White at threshold 128.
        grid.fill(0x00FFFF00u | quint32(c.grey));
        GreyThreshold::apply(grid, c.threshold);
        EXPECT_EQ(grid.at(27, 71), c.on ? PixelGrid::On : PixelGrid::White)
            << "grey " << c.grey << " threshold " << c.threshold;
        EXPECT_EQ(grid.at(0, 0), grid.at(27, 71));
    }
}

TEST(GreyThresholdTest, AutomaticThresholdClimbsUntilEnoughCellsAreOn)
{
    // The search climbs in steps of 2, and enough means more than 80 cells. With 81 cells of grey
    // 131, thresholds 128 and 130 turn none on and 132 turns on all 81; from 127 it passes 129 and
    // 131, as 131 is not below itself, and stops at 133.
    const struct {
        const char *what;
        quint32 colour;
        int dark;
        int start;
        int threshold;
        int on;
    } cases[] = {
        {"pure white climbs to the last step below 254", 0x00FFFFFF, 0, 128, 252, 0},
        {"mid grey is dark enough at the start", 0x00808080, 1008, 128, 128, 1008},
        {"81 cells of grey 131 are reached at 132", 0x00838383, 81, 128, 132, 81},
        {"80 dark cells are never enough", 0x00838383, 80, 128, 252, 80},
        {"an odd start keeps its parity", 0x00838383, 81, 127, 133, 81},
        {"a start from a moved slider", 0x00FFFFFF, 0, 200, 252, 0},
        {"a start at the ceiling is lowered one step", 0x00000000, 1008, 255, 253, 1008},
        {"a start of 0 steps up once", 0x00000000, 100, 0, 2, 100},
    };
    for (const auto &c : cases) {
        PixelGrid grid = greyLogo(c.colour, c.dark);
        EXPECT_EQ(GreyThreshold::applyAutomatic(grid, c.start), c.threshold) << c.what;
        EXPECT_EQ(onCount(grid), c.on) << c.what;
    }
}
