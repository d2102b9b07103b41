// Each reader on files written out byte by byte from the format's published layout, not by
// our writers: the images they hold, and a clear refusal of every broken length or field.

#include "bitmap/formats/GroupGraphicFormat.h"
#include "bitmap/formats/LogoManagerFormat.h"
#include "bitmap/formats/MonochromeBmpFormat.h"
#include "bitmap/formats/OperatorLogoFormat.h"
#include "bitmap/formats/OtaBitmapFormat.h"
#include "bitmap/formats/WirelessBitmapFormat.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Reader = FormatResult (*)(QByteArrayView bytes);

// Taking ints lets a braced list hold values above 127, such as 0xFF, which would be a narrowing
// error for a signed char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(char(value));
    return result;
}

// A grid of kind with the rows given as "1" (on) and "0" (off) from the top-left corner;
// every other cell off.
PixelGrid gridOf(ImageKind kind, const QStringList &rows)
{
    PixelGrid grid(kind);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            grid.set(r, c, rows[r][c] == QLatin1Char('1') ? PixelGrid::On : PixelGrid::OffColour);
    }
    return grid;
}

// The image that most fixtures hold. Packed one row to a byte from the high bit down, it is 0x90,
// 0x60. Inverting its four columns gives 0x60, 0x90, so the inverse is the same two bytes swapped.
const QStringList kSmallRows = {QStringLiteral("1001"), QStringLiteral("0110")};

// A 4 x 2 image as a 1-bit bitmap, 70 bytes: the two palette entries (blue, green, red,
// reserved each), then the top and the bottom row's bits (a set bit is palette index 1),
// the bottom row first unless topDown.
QByteArray smallBmp(bool topDown, const QByteArray &palette, int top, int bottom)
{
    // The 14-byte file header, numbers low byte first: the file length 70 and the pixel offset 62.
    // The offset is 14 + 40 for the two headers + 8 for the palette, and two rows of four bytes
    // bring the file to 70.
    QByteArray file = bytes({'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0});
    file += bytes({40, 0, 0, 0, 4, 0, 0, 0});
    // The height is 2, or -2 for rows stored from the top down; -2 in 32-bit two's complement, low
    // byte first, is FE FF FF FF.
    file += topDown ? bytes({0xFE, 0xFF, 0xFF, 0xFF}) : bytes({2, 0, 0, 0});
    // One plane, 1 bit per pixel, no compression and 8 bytes of pixels. These fields start at byte
    // 26, which puts the depth at 28 and the compression at 30, where the broken files below
    // change them.
    file += bytes({1, 0, 1, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    file += palette;
    // Bitmap rows are padded to a multiple of four bytes, so four pixels still take a whole group.
    file += topDown ? bytes({top, 0, 0, 0, bottom, 0, 0, 0}) : bytes({bottom, 0, 0, 0, top, 0, 0, 0});
    return file;
}

// The small image of kSmallRows with the palette black, white unless whiteFirst.
QByteArray smallBmp(bool topDown, bool whiteFirst)
{
    const QByteArray black = bytes({0, 0, 0, 0});
    const QByteArray white = bytes({0xFF, 0xFF, 0xFF, 0});
    // "1001" and "0110" with 1 as black: with black at index 0 the bits are inverted.
    return whiteFirst ? smallBmp(topDown, white + black, 0x90, 0x60) : smallBmp(topDown, black + white, 0x60, 0x90);
}

// Twenty bytes in all. The length 4 is given because the signature includes its NUL, at which a
// plain string conversion would stop. The country code is split into a low and a high byte, and
// the network code is fixed at 15.
QByteArray nolHeader(int mccLow, int mccHigh, int width, int height)
{
    return QByteArray("NOL\0", 4) + bytes({1, 0, mccLow, mccHigh, 15, 0, width, 0, height, 0, 1, 0, 1, 0, 0, 0});
}

// The same layout without the two network fields, so 16 bytes.
QByteArray nggHeader(int width, int height)
{
    return QByteArray("NGG\0", 4) + bytes({1, 0, width, 0, height, 0, 1, 0, 1, 0, 0, 0});
}

// "NLM ", version 1, the image type, the number of images less one, width, height, 1.
QByteArray nlmHeader(int type, int width, int height, int moreImages = 0)
{
    return QByteArray("NLM ") + bytes({1, type, moreImages, width, height, 1});
}

// A file that must be accepted, with the image expected from it. The network is empty where the
// reader is to report none.
struct Readable {
    const char *name;
    Reader read;
    QByteArray file;
    ImageKind kind;
    QStringList rows;
    std::optional<NetworkCode> network;
};

} // namespace

// Some values need working out. 0x96, 0xF0 is 1001 0110 1111 and four spare bits, so three rows of
// four pixels run on without padding. The country code bytes 0xCA, 0x01 make 202 + 256 = 458. A
// height of 15 is one row more than a logo has, so that file reads as a picture. In the wireless
// bitmap, 0x80 carries seven zero bits and announces another byte, so the width is still 4.
TEST(LogoFormatFixturesTest, PublishedLayoutsReadAsTheirImages)
{
    const QStringList pictureRow = {QStringLiteral("11111111")};
    // The eight-byte tail with odd characters is written as two adjoining literals, because `\00`
    // in one literal would be a single octal escape and the tail one byte shorter. It is given an
    // explicit length as it contains a NUL.
    const Readable cases[] = {
        {"otb, a whole byte per row", OtaBitmapFormat::read, bytes({0, 8, 2, 1, 0xA5, 0x0F}), ImageKind::Logo,
         {QStringLiteral("10100101"), QStringLiteral("00001111")}, std::nullopt},
        // 12 bits in one stream: the rows are not padded.
        {"otb, rows sharing a byte", OtaBitmapFormat::read, bytes({0, 4, 3, 1, 0x96, 0xF0}), ImageKind::Logo,
         {QStringLiteral("1001"), QStringLiteral("0110"), QStringLiteral("1111")}, std::nullopt},
        {"otb, a picture's height", OtaBitmapFormat::read, bytes({0, 1, 15, 1, 0x80, 0}), ImageKind::Picture,
         {QStringLiteral("1")}, std::nullopt},
        {"nol", OperatorLogoFormat::read, nolHeader(234, 0, 4, 2) + "10010110", ImageKind::Logo, kSmallRows,
         NetworkCode{QStringLiteral("234"), QStringLiteral("15")}},
        {"nol, MCC above 255", OperatorLogoFormat::read, nolHeader(0xCA, 0x01, 4, 2) + "10010110", ImageKind::Logo,
         kSmallRows, NetworkCode{QStringLiteral("458"), QStringLiteral("15")}},
        {"ngg", GroupGraphicFormat::read, nggHeader(4, 2) + "10010110", ImageKind::Logo, kSmallRows, std::nullopt},
        // pbmtonokia writes eight "0" after the pixels; a tail of up to eight bytes is ignored.
        {"nol, eight bytes after the pixels", OperatorLogoFormat::read, nolHeader(234, 0, 4, 2) + "10010110" + "00000000",
         ImageKind::Logo, kSmallRows, NetworkCode{QStringLiteral("234"), QStringLiteral("15")}},
        {"ngg, eight bytes after the pixels", GroupGraphicFormat::read, nggHeader(4, 2) + "10010110" + QByteArray("1x\r\n \xff\0" "0", 8),
         ImageKind::Logo, kSmallRows, std::nullopt},
        {"nlm operator logo, rows padded to bytes", LogoManagerFormat::read,
         nlmHeader(0, 4, 2) + bytes({0x90, 0x60}), ImageKind::Logo, kSmallRows, std::nullopt},
        {"nlm caller group", LogoManagerFormat::read, nlmHeader(1, 4, 2) + bytes({0x90, 0x60}),
         ImageKind::Logo, kSmallRows, std::nullopt},
        {"nlm picture message", LogoManagerFormat::read, nlmHeader(3, 8, 1) + bytes({0xFF}),
         ImageKind::Picture, pictureRow, std::nullopt},
        {"nlm startup image of 20 rows", LogoManagerFormat::read,
         nlmHeader(2, 8, 20) + bytes({0xFF}) + QByteArray(19, '\0'), ImageKind::Picture, pictureRow,
         std::nullopt},
        {"bmp, bottom up, black first", MonochromeBmpFormat::read, smallBmp(false, false), ImageKind::Logo, kSmallRows, std::nullopt},
        {"bmp, top down, white first", MonochromeBmpFormat::read, smallBmp(true, true), ImageKind::Logo, kSmallRows, std::nullopt},
        // 0 is black; the width in two bytes (a leading empty group).
        {"wbmp", WirelessBitmapFormat::read, bytes({0, 0, 0x80, 4, 2, 0x60, 0x90}), ImageKind::Logo, kSmallRows, std::nullopt},
    };
    for (const Readable &test : cases) {
        SCOPED_TRACE(test.name);
        const FormatResult result = test.read(test.file);
        // Stops here on a refusal, before the value of a failed result is used.
        ASSERT_TRUE(result.ok()) << result.message().toStdString();
        EXPECT_EQ(result.value().kind(), test.kind);
        // Compares the full grid, so cells outside the small image must be off as well.
        EXPECT_EQ(result.value().grid, gridOf(test.kind, test.rows));
        EXPECT_EQ(result.value().network, test.network);
    }
}

TEST(LogoFormatFixturesTest, BrokenLengthsAndFieldsAreRefusedWithTheReason)
{
    // A file that must be refused. The reason is only a fragment, so the rest of the message can
    // be reworded without touching the table.
    struct Broken {
        const char *name;
        Reader read;
        QByteArray file;
        const char *reason; // a part of the error text
    };
    // Each of the next copies changes one byte of a good file, so that a single field is wrong.
    // Here the length field says 71 while the file has 70 bytes.
    QByteArray bmpLength = smallBmp(false, false);
    bmpLength[2] = 71;
    QByteArray bmpDepth = smallBmp(false, false);
    bmpDepth[28] = 4;
    QByteArray bmpCompressed = smallBmp(false, false);
    bmpCompressed[30] = 1;
    QByteArray bmpOffset = smallBmp(false, false);
    // Moves the pixel offset from 62 to 66, which leaves only 4 of the 8 pixel bytes.
    bmpOffset[10] = 66;
    QByteArray bmpWide = smallBmp(false, false);
    // One column more than the 72 of a logo.
    bmpWide[18] = 73;
    // Ends inside the headers, which take 54 bytes. The length field still says 70, so the
    // expected reason is the mismatch and not a truncation.
    const QByteArray bmpShort = smallBmp(false, false).left(40);

    // The sizes sit right at the limits. A 72 x 14 image takes 126 bytes, so 125 is truncated and
    // 127 oversized: this format allows no tail, while the two with pixels as digits allow eight
    // bytes and refuse nine. The country code 0xE8, 0x03 is 232 + 768 = 1000, one above the range.
    // In `10012110` the fifth character is the bad one, which is column 0 of row 1 at a width of
    // 4. An 84-pixel row rounds up to 11 bytes.
    const Broken cases[] = {
        {"otb, empty", OtaBitmapFormat::read, {}, "truncated"},
        {"otb, header cut", OtaBitmapFormat::read, bytes({0, 72}), "truncated"},
        {"otb, pixels cut", OtaBitmapFormat::read, bytes({0, 72, 14, 1}) + QByteArray(125, '\0'), "truncated"},
        {"otb, a byte too many", OtaBitmapFormat::read, bytes({0, 72, 14, 1}) + QByteArray(127, '\0'), "oversized"},
        {"otb, info field", OtaBitmapFormat::read, bytes({0x10, 4, 2, 1, 0}), "info field"},
        {"otb, depth", OtaBitmapFormat::read, bytes({0, 4, 2, 2, 0}), "depth"},
        {"otb, wider than a logo", OtaBitmapFormat::read, bytes({0, 80, 1, 1}) + QByteArray(10, '\0'), "larger"},
        {"otb, no pixels", OtaBitmapFormat::read, bytes({0, 0, 14, 1}), "no pixels"},
        {"nol, header cut", OperatorLogoFormat::read, nolHeader(234, 0, 4, 2).left(19), "truncated"},
        {"nol, signature", OperatorLogoFormat::read, QByteArray("NGG") + nolHeader(234, 0, 4, 2).mid(3) + "10010110",
         "not an operator logo"},
        {"nol, MCC above 999", OperatorLogoFormat::read, nolHeader(0xE8, 0x03, 4, 2) + "10010110", "out of range"},
        {"nol, pixel not a digit", OperatorLogoFormat::read, nolHeader(234, 0, 4, 2) + "10012110", "column 0, row 1"},
        {"nol, pixels cut", OperatorLogoFormat::read, nolHeader(234, 0, 4, 2) + "1001011", "truncated"},
        {"nol, nine bytes after the pixels", OperatorLogoFormat::read, nolHeader(234, 0, 4, 2) + "10010110" + "000000000",
         "oversized"},
        {"ngg, nine bytes after the pixels", GroupGraphicFormat::read, nggHeader(4, 2) + "10010110" + "000000000",
         "oversized"},
        {"ngg, bad pixel before a tail", GroupGraphicFormat::read, nggHeader(4, 2) + "1001011x" + "0", "column 3, row 1"},
        {"nol, 78 x 21", OperatorLogoFormat::read, nolHeader(234, 0, 78, 21) + QByteArray(78 * 21, '0'), "larger"},
        {"ngg, header cut", GroupGraphicFormat::read, nggHeader(4, 2).left(12), "truncated"},
        {"ngg, signature", GroupGraphicFormat::read, QByteArray("NGX") + nggHeader(4, 2).mid(3) + "10010110",
         "not a group graphic"},
        {"ngg, pixels cut", GroupGraphicFormat::read, nggHeader(4, 2) + "100", "truncated"},
        {"nlm, header cut", LogoManagerFormat::read, nlmHeader(0, 4, 2).left(9), "truncated"},
        {"nlm, signature", LogoManagerFormat::read, QByteArray("NLM!") + nlmHeader(0, 4, 2).mid(4) + bytes({0x90, 0x60}),
         "not a logo manager"},
        {"nlm, version", LogoManagerFormat::read, QByteArray("NLM ") + bytes({2, 0, 0, 4, 2, 1, 0x90, 0x60}), "version"},
        {"nlm, image type", LogoManagerFormat::read, nlmHeader(4, 4, 2) + bytes({0x90, 0x60}),
         "image type"},
        {"nlm, operator logo of 20 rows", LogoManagerFormat::read,
         nlmHeader(0, 8, 20) + QByteArray(20, '\0'), "inconsistent"},
        {"nlm, pixels cut", LogoManagerFormat::read, nlmHeader(0, 4, 2) + bytes({0x90}), "truncated"},
        {"nlm, two images", LogoManagerFormat::read, nlmHeader(0, 4, 2, 1) + bytes({0x90, 0x60, 0x90, 0x60}),
         "2 images"},
        {"nlm, startup image 84 x 48", LogoManagerFormat::read,
         nlmHeader(2, 84, 48) + QByteArray(11 * 48, '\0'), "larger"},
        {"bmp, signature", MonochromeBmpFormat::read, QByteArray("MB") + smallBmp(false, false).mid(2), "not a bitmap"},
        {"bmp, file length field", MonochromeBmpFormat::read, bmpLength, "inconsistent"},
        {"bmp, cut inside the header", MonochromeBmpFormat::read, bmpShort, "inconsistent"},
        {"bmp, 4 bits per pixel", MonochromeBmpFormat::read, bmpDepth, "bits per pixel"},
        {"bmp, compressed", MonochromeBmpFormat::read, bmpCompressed, "compressed"},
        {"bmp, pixel offset past the pixels", MonochromeBmpFormat::read, bmpOffset, "truncated"},
        {"bmp, wider than a logo", MonochromeBmpFormat::read, bmpWide, "larger"},
        {"wbmp, type", WirelessBitmapFormat::read, bytes({1, 0, 4, 2, 0x60, 0x90}), "type"},
        {"wbmp, extension header", WirelessBitmapFormat::read, bytes({0, 0x80, 4, 2, 0x60, 0x90}), "extension"},
        {"wbmp, header cut", WirelessBitmapFormat::read, bytes({0, 0, 0x80}), "truncated"},
        {"wbmp, a size of five bytes", WirelessBitmapFormat::read, bytes({0, 0, 0x80, 0x80, 0x80, 0x80, 4, 2}), "four bytes"},
        {"wbmp, pixels cut", WirelessBitmapFormat::read, bytes({0, 0, 4, 2, 0x60}), "truncated"},
    };
    for (const Broken &test : cases) {
        SCOPED_TRACE(test.name);
        const FormatResult result = test.read(test.file);
        // A file accepted by mistake ends the test here, since it has no message to compare.
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.message().contains(QLatin1StringView(test.reason))) << result.message().toStdString();
    }
}

TEST(LogoFormatFixturesTest, LogoManagerFilesAreWrittenInThePublishedLayout)
{
    // Covers the writer: a logo is stored as image type 0 and a picture as type 3. The startup and
    // caller group types are read but not expected from it.
    for (const auto &[kind, type] : {std::pair{ImageKind::Logo, 0}, std::pair{ImageKind::Picture, 3}}) {
        SCOPED_TRACE(type);
        const int height = ImageKinds::height(kind);
        // Nine bytes a row; the two small rows at the top-left corner.
        QByteArray expected = nlmHeader(type, 72, height) + QByteArray(9 * height, '\0');
        // Row 0 starts right after the header and row 1 nine bytes later, as 72 pixels take 9
        // bytes. Only the upper four bits of each are used.
        expected[LogoManagerFormat::kHeaderLength] = char(0x90);
        expected[LogoManagerFormat::kHeaderLength + 9] = char(0x60);
        // Compared as spaced hex text, so a mismatch prints readable bytes.
        EXPECT_EQ(LogoManagerFormat::write(gridOf(kind, kSmallRows)).toHex(' ').toStdString(),
                  expected.toHex(' ').toStdString());
    }
}

// A palette colour is dark, and its pixels on, when red + green + blue is below 384; the
// fourth byte of the entry takes no part.
TEST(LogoFormatFixturesTest, BmpPaletteColoursAreDarkBelowASumOf384)
{
    // The sums 383 and 384 are reached with the parts spread differently over the channels, so a
    // formula that weights the colours would fail: green 255 with red 128 is dark, although green
    // looks bright. The case 128, 128, 127 with 255 in the fourth byte stays dark only if that
    // byte is left out of the sum.
    const struct {
        int blue, green, red, reserved;
        bool dark;
    } cases[] = {
        {128, 128, 127, 0, true},   {128, 128, 128, 0, false}, {127, 128, 128, 0, true},
        {255, 128, 0, 0, true},     {255, 129, 0, 0, false},   {0, 255, 128, 0, true},
        {0, 255, 129, 0, false},    {128, 0, 255, 0, true},    {129, 0, 255, 0, false},
        {0, 0, 255, 0, true},       {255, 255, 0, 0, false},   {128, 128, 127, 255, true},
        {0, 0, 0, 0, true},         {255, 255, 255, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "blue " << c.blue << ", green " << c.green << ", red " << c.red
                                        << ", reserved " << c.reserved);
        // The colour at index 0, under the cells of kSmallRows; white at index 1.
        const QByteArray palette = bytes({c.blue, c.green, c.red, c.reserved, 0xFF, 0xFF, 0xFF, 0});
        // The clear bits of 0x60 and 0x90 pick index 0, and in the four used columns they are 1001
        // and 0110.
        const FormatResult result = MonochromeBmpFormat::read(smallBmp(false, palette, 0x60, 0x90));
        ASSERT_TRUE(result.ok()) << result.message().toStdString();
        // With a light colour at index 0 both entries are light, so no pixel is on and the grid
        // equals a new one.
        EXPECT_EQ(result.value().grid, c.dark ? gridOf(ImageKind::Logo, kSmallRows) : PixelGrid(ImageKind::Logo));
    }
}
