/*
 * Pins the hex form of a grid and of plain bit text, where four characters make one lower-case
 * digit, the first being the highest bit.
 */
#include "bitmap/HexString.h"

#include "bitmap/PixelGrid.h"

#include <gtest/gtest.h>

TEST(HexStringTest, WholeGridsGiveTheKnownDigits)
{
    PixelGrid logo(ImageKind::Logo);
    // Eight header digits, then 1008 / 4 = 252 for the pixels; a picture has 2016 / 4 = 504.
    EXPECT_EQ(HexString::fromGrid(logo), QStringLiteral("00480e01") + QString(252, QLatin1Char('0')));

    PixelGrid picture(ImageKind::Picture);
    picture.fill(PixelGrid::On);
    EXPECT_EQ(HexString::fromGrid(picture), QStringLiteral("00481c01") + QString(504, QLatin1Char('f')));
}

TEST(HexStringTest, CornerPixelsLandInTheFirstAndLastDigit)
{
    PixelGrid topLeft(ImageKind::Logo);
    topLeft.set(0, 0, PixelGrid::On);
    const QString first = HexString::fromGrid(topLeft);
    ASSERT_EQ(first.size(), 260);
    // The first pixel is the top bit of the first digit after the header, so it counts 8.
    EXPECT_EQ(first.at(8), QLatin1Char('8'));

    PixelGrid bottomRight(ImageKind::Logo);
    bottomRight.set(13, 71, PixelGrid::On);
    const QString last = HexString::fromGrid(bottomRight);
    EXPECT_EQ(last, QStringLiteral("00480e01") + QString(251, QLatin1Char('0')) + QLatin1Char('1'));
}

TEST(HexStringTest, ConvertsAnyBitText)
{
    // `11111` splits into 1111 and 1, which is filled up to 1000, giving `f8`. In `2x0 ` the space
    // counts as set too: 1101 is `d`.
    const struct {
        const char *bits;
        const char *hex;
    } cases[] = {
        {"", ""},
        {"0000", "0"},
        {"1000", "8"},
        {"0001", "1"},
        {"1010" "1111", "af"},
        {"2x0 ", "d"},       // anything but "0" counts as set
        {"1", "8"},          // a short last group counts its missing characters as unset
        {"11111", "f8"},
        {"0000001", "02"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HexString::fromBits(QString::fromLatin1(c.bits)), QString::fromLatin1(c.hex)) << c.bits;
}
