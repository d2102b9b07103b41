// ColourKey: which pixels the key colour leaves out, what the others keep, and the image's
// size and format.

#include "widgets/ColourKey.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb kKey = 0xFFFF00FF;

} // namespace

TEST(ColourKeyTest, KeyPixelsBecomeClearAndTheRestOpaque)
{
    // A wide image and a tall one, so that a row and a column mixed up show; every pixel's
    // colour tells where it is.
    for (const QSize size : {QSize(7, 3), QSize(2, 9)}) {
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgba(x * 30, y * 25, 7, 128));
        const QPoint keyed[] = {{0, 0}, {size.width() - 1, size.height() - 1}};
        image.setPixel(keyed[0], kKey);
        image.setPixel(keyed[1], kKey & 0x00FFFFFF); // the key's alpha does not matter
        const QImage result = ColourKey::apply(image, kKey);
        ASSERT_EQ(result.size(), size);
        EXPECT_EQ(result.format(), QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const bool isKey = QPoint(x, y) == keyed[0] || QPoint(x, y) == keyed[1];
                const QRgb expected = isKey ? 0u : qRgba(x * 30, y * 25, 7, 255);
                EXPECT_EQ(result.pixel(x, y), expected) << size.width() << "x" << size.height()
                                                         << " at " << x << "," << y;
            }
        }
    }
}

TEST(ColourKeyTest, NearKeyColoursAndNullImages)
{
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 254));
    image.setPixel(1, 0, qRgb(254, 0, 255));
    image.setPixel(2, 0, qRgb(255, 1, 255));
    const QImage result = ColourKey::apply(image, kKey);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(result.pixel(x, 0), image.pixel(x, 0)) << x;
    EXPECT_TRUE(ColourKey::apply(QImage(), kKey).isNull());
}

TEST(ColourKeyTest, PicturesOfOtherFormatsAreKeyedByTheirColours)
{
    // Pixels not stored as ARGB32 words are read by colour: a half-clear one comes out in
    // its own colour, not its premultiplied one.
    const QList<QRgb> colours = {kKey, qRgb(10, 20, 30), qRgb(255, 0, 254), kKey, qRgba(200, 100, 0, 128), kKey};
    QImage indexed(int(colours.size()), 1, QImage::Format_Indexed8);
    indexed.setColorTable(colours);
    QImage argb(indexed.size(), QImage::Format_ARGB32);
    for (int x = 0; x < colours.size(); ++x) {
        indexed.setPixel(x, 0, uint(x));
        argb.setPixel(x, 0, colours[x]);
    }
    for (const QImage &picture : {indexed, argb.convertToFormat(QImage::Format_RGB888),
                                  argb.convertToFormat(QImage::Format_ARGB32_Premultiplied)}) {
        const QImage result = ColourKey::apply(picture, kKey);
        ASSERT_EQ(result.size(), picture.size()) << picture.format();
        EXPECT_EQ(result.format(), QImage::Format_ARGB32) << picture.format();
        for (int x = 0; x < colours.size(); ++x) {
            const QRgb colour = picture.pixelColor(x, 0).rgb(); // opaque, as the picture reads it
            EXPECT_EQ(result.pixel(x, 0), colours[x] == kKey ? 0u : colour) << picture.format() << " at " << x;
        }
    }
}
