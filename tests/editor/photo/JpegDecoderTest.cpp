#include "editor/photo/JpegDecoder.h"
#include "editor/photo/PageBuffer.h"
#include "editor/import/PictureFile.h"
#include "tests/editor/photo/JpegFixtures.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

using namespace JpegFixtures;

namespace {

// What the platform's reader gives for the picture kept at target, or at full size when
// target is invalid.
QImage readerPicture(const QByteArray &jpeg, QSize target)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    if (target.isValid())
        reader.setScaledSize(target);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The decoder over a file of jpeg in pages of their own, given back and read again as in a
// large file.
struct Decoding
{
    explicit Decoding(const QByteArray &jpeg)
    {
        EXPECT_TRUE(device.open());
        EXPECT_EQ(device.write(jpeg), jpeg.size());
        EXPECT_TRUE(device.flush());
        EXPECT_TRUE(file.open(device));
    }

    QTemporaryFile device;
    PageBuffer file{0};
    JpegDecoder decoder{file};
};

// The decoder's picture, resampled to target as the platform's reader resamples it.
QImage decoded(const QByteArray &jpeg, QSize target, int threads)
{
    Decoding decoding(jpeg);
    JpegDecoder &decoder = decoding.decoder;
    EXPECT_TRUE(decoder.readHeader());
    decoder.setTarget(target);
    const PixelBuffer picture = decoder.decode(threads);
    EXPECT_FALSE(decoder.cutShort());
    const QImage::Format format
        = picture.format() == PixelBuffer::Format::Grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    QImage image = QImage(picture.bits(), picture.width(), picture.height(), picture.bytesPerLine(), format).copy();
    if (target.isValid() && target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(JpegDecoderTest, PixelsAreThoseOfThePlatformsReader)
{
    const struct { const char *what; Layout layout; } layouts[] = {
        {"baseline 4:2:0", {}},
        {"progressive 4:2:0", {.progressive = true}},
        {"baseline 4:4:4", {.lumaH = 1, .lumaV = 1}},
        {"progressive 4:4:4", {.lumaH = 1, .lumaV = 1, .progressive = true}},
        {"baseline 4:2:2", {.lumaH = 2, .lumaV = 1}},
        {"progressive 4:4:0", {.lumaH = 1, .lumaV = 2, .progressive = true}},
        {"grey", {.colour = Colour::Grey}},
        {"progressive grey", {.colour = Colour::Grey, .progressive = true}},
        {"CMYK", {.colour = Colour::Cmyk, .lumaH = 1, .lumaV = 1}},
        {"progressive CMYK", {.colour = Colour::Cmyk, .lumaH = 1, .lumaV = 1, .progressive = true}},
        {"restart every MCU row", {.restartRows = 1}},
        {"restart every 3 MCUs", {.restartInterval = 3}},
        {"restart every MCU row, grey", {.colour = Colour::Grey, .restartRows = 1}},
        {"restart every MCU row, 4:4:0", {.lumaH = 1, .lumaV = 2, .restartRows = 1}},
    };
    // An eighth, three eighths and full size, with edges that cut MCUs.
    const QSize sizes[] = {{2001, 1469}, {703, 497}, {150, 91}};
    for (const QSize size : sizes) {
        const QImage picture = noisyPicture(size);
        const QSize kept = size.boundedTo(PictureFile::LargestTarget);
        const QSize target = kept == size ? QSize() : kept;
        for (const auto &l : layouts) {
            const QByteArray jpeg = encode(picture, l.layout);
            const QImage expected = readerPicture(jpeg, target);
            ASSERT_FALSE(expected.isNull()) << l.what;
            for (const int threads : {1, 4}) {
                const QImage image = decoded(jpeg, target, threads);
                EXPECT_EQ(image.size(), expected.size()) << l.what << " " << size.width() << " on " << threads;
                EXPECT_TRUE(image == expected) << l.what << " " << size.width() << " on " << threads;
            }
        }
    }
}

TEST(JpegDecoderTest, ACutShortFileDecodesWhatItHasAndSaysSo)
{
    const QImage picture = noisyPicture(QSize(640, 480));
    for (const bool progressive : {false, true}) {
        const QByteArray jpeg = encode(picture, {.progressive = progressive, .restartRows = progressive ? 0 : 1});
        const QByteArray half = jpeg.left(jpeg.size() / 2);
        for (const int threads : {1, 4}) {
            Decoding decoding(half);
            JpegDecoder &decoder = decoding.decoder;
            ASSERT_TRUE(decoder.readHeader()) << progressive;
            decoder.setTarget(QSize(231, 181));
            EXPECT_FALSE(decoder.decode(threads).isNull()) << progressive;
            EXPECT_TRUE(decoder.cutShort()) << progressive;
        }
    }
}

TEST(JpegDecoderTest, TheEstimateCountsTheWholeImageBufferOfMultiScanFiles)
{
    const QImage picture = noisyPicture(QSize(1600, 1200));
    const auto bytes = [&](const Layout &layout) {
        const QByteArray jpeg = encode(picture, layout);
        Decoding decoding(jpeg);
        JpegDecoder &decoder = decoding.decoder;
        EXPECT_TRUE(decoder.readHeader());
        decoder.setTarget(QSize(231, 173));
        return decoder.decodeBytes();
    };
    // 200 x 150 blocks of 128 bytes for the luminance, a quarter of that for each chroma.
    const qint64 coefficients = 200 * 150 * 128 * 3 / 2;
    EXPECT_LT(bytes({}), coefficients / 4);
    EXPECT_GE(bytes({.progressive = true}), coefficients);
}

// Memory the picture cannot have is no crash: the decoder gives nothing, which the editor and
// the command line report as a picture that cannot be read, as they did when the platform's
// image gave nothing.
TEST(JpegDecoderTest, APictureWhoseMemoryCannotBeHadDecodesToNothing)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' own memory is mapped beyond any limit the test could set";
#endif
    QImage grey(4096, 4096, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    Decoding decoding(encode(grey, {}));
    JpegDecoder &decoder = decoding.decoder;
    ASSERT_TRUE(decoder.readHeader());
    decoder.setTarget(QSize()); // the full 64 MiB
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    std::ifstream statm("/proc/self/statm");
    qint64 mappedPages = 0;
    ASSERT_TRUE(statm >> mappedPages);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(mappedPages * ::sysconf(_SC_PAGESIZE) + (qint64(16) << 20));
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const auto decode = [&] {
        try {
            return decoder.decode(1).isNull();
        } catch (const std::exception &) { // caught, so that the limit is lifted again
            return false;
        }
    };
    const bool nothing = decode();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_TRUE(nothing);
}
