// Dialog units to pixels: x * 6 / 4 and y * 13 / 8, halves rounded away from zero.

#include "widgets/DialogUnits.h"

#include <gtest/gtest.h>

TEST(DialogUnitsTest, ConvertsEachAxisWithRounding)
{
    const std::pair<int, int> xs[] = {{0, 0}, {1, 2}, {2, 3}, {3, 5}, {50, 75}, {187, 281},
                                      {453, 680}, {-1, -2}, {-2, -3}};
    for (const auto &[units, pixels] : xs)
        EXPECT_EQ(DialogUnits::toPixelsX(units), pixels) << units;
    const std::pair<int, int> ys[] = {{0, 0}, {1, 2}, {4, 7}, {8, 13}, {10, 16}, {12, 20},
                                      {121, 197}, {351, 570}, {-4, -7}};
    for (const auto &[units, pixels] : ys)
        EXPECT_EQ(DialogUnits::toPixelsY(units), pixels) << units;
}

TEST(DialogUnitsTest, ConvertsCornerAndSizeSeparately)
{
    // 38, 103; 50 x 12: the corner and the size are rounded on their own, not the far edge.
    EXPECT_EQ(DialogUnits::toPixels(QRect(38, 103, 50, 12)), QRect(57, 167, 75, 20));
    EXPECT_EQ(DialogUnits::toPixels(QSize(453, 351)), QSize(680, 570));
}
