/*
 * Each test builds its input in memory, as a QImage or a PixelGrid, passes it through PngFormat
 * and compares the resulting grid, pixels or message. Reading is checked for its brightness limit
 * and its refusals, writing for image size and colours. QImage takes x before y while the grid
 * takes row before column, so coordinates swap places between the two.
 */
#include "editor/import/PngFormat.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray pngOf(const QImage &image)
{
    // The buffer writes straight into this array through the pointer, so the array has to be
    // declared first.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return data;
}

} // namespace

// A PNG made elsewhere, in greys and with transparency, goes through the threshold opened
// pictures start from: grey 100 is on, grey 200 and transparent pixels are off.
TEST(PngFormatTest, GreyImageIsReadThroughThePictureThreshold)
{
    QImage image(4, 2, QImage::Format_ARGB32);
    const QRgb dark = qRgb(100, 100, 100), light = qRgb(200, 200, 200), clear = qRgba(0, 0, 0, 0);
    const QRgb pixels[2][4] = {{dark, light, clear, dark}, {light, dark, dark, clear}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c)
            image.setPixel(c, r, pixels[r][c]);
    }
    const FormatResult result = PngFormat::read(pngOf(image));
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    PixelGrid expected(ImageKind::Logo);
    for (const auto &[r, c] : {std::pair{0, 0}, {0, 3}, {1, 1}, {1, 2}})
        expected.set(r, c, PixelGrid::On);
    EXPECT_EQ(result.value().grid, expected);

    // Below the grey value nothing is on, above it both greys are.
    EXPECT_FALSE(PngFormat::read(pngOf(image), 100).value().grid.anyOn());
    // A pixel is on only when it is darker than the limit: grey 100 stays off at limit 100, and
    // grey 200 turns on at 201.
    EXPECT_EQ(PngFormat::read(pngOf(image), 201).value().grid.isOn(1, 0), true);
}

TEST(PngFormatTest, WrittenBlackOnWhiteAtOnePixelPerCell)
{
    PixelGrid grid(ImageKind::Picture);
    grid.set(0, 0, PixelGrid::On);
    grid.set(27, 71, PixelGrid::On);
    const QImage image = QImage::fromData(PngFormat::write(grid), "png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(72, 28));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(71, 27), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
}

TEST(PngFormatTest, NoImageOrOneLargerThanAPictureIsRefused)
{
    // A picture is 72 wide and 28 high, so 73 and 29 each break one limit by one. The last image
    // has an allowed size but is cut to 60 bytes, past the signature and header, so the pixel data
    // is what fails.
    const std::pair<QByteArray, const char *> cases[] = {
        {QByteArray("\x89PNG\r\n\x1a\n garbage"), "not a PNG"},
        {pngOf(QImage(73, 10, QImage::Format_RGB32)), "larger"},
        {pngOf(QImage(72, 29, QImage::Format_RGB32)), "larger"},
        {pngOf(QImage(72, 14, QImage::Format_RGB32)).left(60), "PNG"},
    };
    for (const auto &[bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        const FormatResult result = PngFormat::read(bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.message().contains(QLatin1StringView(reason))) << result.message().toStdString();
    }
}
