#include "editor/photo/SmoothScaler.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Pixels of every value in each channel, so that a fault in any weight or shift shows.
QImage noise(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = seed;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = 0xFF000000 | state >> 8;
        }
    }
    return image;
}

PixelBuffer bufferOf(const QImage &image)
{
    PixelBuffer buffer(image.size(), PixelBuffer::Format::Rgb);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(buffer.rgbRow(y), image.constScanLine(y), size_t(image.width()) * 4);
    return buffer;
}

// The rows where the scaler and the platform's smooth scaling differ, as text; empty when
// they give the same bytes.
std::string differences(const QImage &source, QSize size)
{
    const QImage expected = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const PixelBuffer scaled = SmoothScaler::scaled(bufferOf(source), size);
    if (scaled.size() != expected.size())
        return "size";
    std::string rows;
    for (int y = 0; y < size.height(); ++y)
        if (std::memcmp(scaled.rgbRow(y), expected.constScanLine(y), size_t(size.width()) * 4) != 0)
            rows += " " + std::to_string(y);
    return rows;
}

TEST(SmoothScalerTest, GivesThePlatformsSmoothScalingByteForByte)
{
    // Shrinking and growing on each axis alone and on both, by a little and by far, from and
    // to a single pixel or a single row or column, odd sizes, and a source large enough for
    // the platform to scale it on several threads.
    const struct { QSize from; QSize to; } cases[] = {
        {{160, 107}, {72, 14}},  {{160, 107}, {72, 28}},  {{231, 181}, {72, 14}}, {{73, 15}, {72, 14}},
        {{40, 9}, {72, 14}},     {{71, 13}, {72, 14}},    {{3, 5}, {72, 28}},     {{1, 1}, {72, 14}},
        {{50, 100}, {72, 14}},   {{100, 10}, {72, 14}},   {{1, 300}, {72, 28}},   {{300, 1}, {72, 28}},
        {{72, 100}, {72, 14}},   {{100, 14}, {72, 14}},   {{72, 5}, {72, 14}},    {{7, 14}, {72, 14}},
        {{2001, 1469}, {231, 181}}, {{463, 363}, {231, 181}}, {{1000, 50}, {231, 50}}, {{97, 500}, {97, 181}},
        {{145, 29}, {72, 14}},   {{143, 27}, {72, 14}},   {{72, 14}, {1, 1}},     {{5, 3}, {1000, 2}},
    };
    quint32 seed = 1;
    for (const auto &c : cases) {
        const QImage source = noise(c.from, seed++);
        EXPECT_EQ(differences(source, c.to), "") << c.from.width() << "x" << c.from.height() << " to "
                                                 << c.to.width() << "x" << c.to.height();
    }
}

TEST(SmoothScalerTest, LeavesAPictureOfTheSizeAsItIsAndScalesNoGrey)
{
    const PixelBuffer picture = bufferOf(noise(QSize(9, 4), 7));
    const PixelBuffer same = SmoothScaler::scaled(picture, picture.size());
    ASSERT_EQ(same.size(), picture.size());
    EXPECT_EQ(std::memcmp(same.bits(), picture.bits(), size_t(picture.bytesPerLine()) * 4), 0);
    EXPECT_TRUE(SmoothScaler::scaled(PixelBuffer(QSize(9, 4), PixelBuffer::Format::Grey), QSize(3, 2)).isNull());
    EXPECT_TRUE(SmoothScaler::scaled(picture, QSize(0, 2)).isNull());
}

} // namespace
