/*
 * Reads a one-bit bitmap in stages: file header, information header, palette, then pixels, each
 * checked before the next relies on it. One ByteReader carries the position through the first
 * three, and readInfoHeader must leave it at the start of the palette. The pixels are found by the
 * stated offset instead, unpacked with 1 as on, then recoloured through the palette. Writing
 * always uses the same two colours and computes the lengths from the packed pixels.
 */
#include "bitmap/formats/MonochromeBmpFormat.h"

#include "bitmap/formats/ByteReader.h"
#include "bitmap/formats/ImageFit.h"
#include "bitmap/formats/PackedBits.h"

#include <QtEndian>

#include <limits>

namespace {

constexpr qsizetype kFileHeaderLength = 14;
constexpr quint32 kInfoHeaderLength = 40;
constexpr qsizetype kPaletteEntryLength = 4;
// Half of 3 x 256: a grey of 127 sums to 381 and is dark, one of 128 sums to 384 and is not.
constexpr quint32 kDarkSum = 384;

// The information header fields that reading uses. The height keeps its sign until the layout is
// built, as the sign carries the row order.
struct InfoHeader {
    quint32 size = 0;
    qint32 width = 0;
    qint32 height = 0;
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
};

// Expects the reader just after the file header. Returns an empty string with the reader at the
// end of the information header, or the reason for failing; the values themselves are judged by
// checkInfoHeader.
QString readInfoHeader(ByteReader &reader, InfoHeader &info)
{
    quint32 width = 0, height = 0, ignored = 0;
    // A failed read does not move the reader, so position plus remaining is still the whole file's
    // length, as the message needs.
    if (!reader.readU32Le(info.size))
        return ImageFit::checkHeader(kFileHeaderLength + 4, reader.position() + reader.remaining());
    // Limits the size before it is used for arithmetic and seeking; end is then at most 14 + 124 =
    // 138.
    if (info.size != kInfoHeaderLength && info.size != 108 && info.size != 124)
        return QStringLiteral("the information header takes %1 bytes; only 40, 108 and 124 are known").arg(info.size);
    const qsizetype end = kFileHeaderLength + info.size;
    // The 4 bytes of the size field are already consumed, so a 40-byte header needs 36 more. The
    // reads below take 32 of them and cannot fail.
    if (reader.remaining() < qsizetype(info.size) - 4)
        return ImageFit::checkHeader(end, reader.position() + reader.remaining());
    reader.readU32Le(width);
    reader.readU32Le(height);
    reader.readU16Le(info.planes);
    reader.readU16Le(info.bitCount);
    reader.readU32Le(info.compression);
    for (int i = 0; i < 3; ++i) // image size, horizontal and vertical resolution
        reader.readU32Le(ignored);
    reader.readU32Le(info.coloursUsed);
    // Takes the same 32 bits as signed: 0xFFFFFFF2 becomes -14, an image of 14 rows stored from
    // the top down.
    info.width = qint32(width);
    info.height = qint32(height);
    // Passes over the count of important colours and, in the longer headers, the fields after it.
    reader.seek(end);
    return {};
}

QString checkInfoHeader(const InfoHeader &info)
{
    if (info.planes != 1)
        return QStringLiteral("the bitmap has %1 planes; only 1 is known").arg(info.planes);
    if (info.bitCount != 1)
        return QStringLiteral("the bitmap has %1 bits per pixel; only black-and-white bitmaps of 1 bit are read")
            .arg(info.bitCount);
    if (info.compression != 0)
        return QStringLiteral("the bitmap is compressed (method %1); only uncompressed bitmaps are read")
            .arg(info.compression);
    if (info.coloursUsed > 2)
        return QStringLiteral("the palette has %1 colours; a bitmap of 1 bit has at most 2").arg(info.coloursUsed);
    // Must come before qAbs, because the smallest 32-bit value has no positive counterpart and
    // negating it overflows.
    if (info.height == std::numeric_limits<qint32>::min())
        return QStringLiteral("the bitmap's height is out of range");
    // The width goes in with its sign, so a negative one is refused as having no pixels.
    return ImageFit::checkSize(info.width, qAbs(info.height));
}

void appendU16(QByteArray &bytes, quint16 value)
{
    // Once converted, the value's bytes in memory are in file order whatever the machine's own
    // byte order.
    const quint16 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void appendU32(QByteArray &bytes, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

} // namespace

FormatResult MonochromeBmpFormat::read(QByteArrayView bytes)
{
    ByteReader reader(bytes);
    quint32 fileLength = 0, reserved = 0, pixelOffset = 0;
    if (!reader.expect("BM"))
        return FormatResult::failure(QStringLiteral("not a bitmap file: it does not begin with \"BM\""));
    if (!reader.readU32Le(fileLength) || !reader.readU32Le(reserved) || !reader.readU32Le(pixelOffset))
        return FormatResult::failure(ImageFit::checkHeader(kFileHeaderLength, bytes.size()));
    if (fileLength != quint32(bytes.size()))
        return FormatResult::failure(
            QStringLiteral("inconsistent: the header gives a file of %1 bytes, the file has %2").arg(fileLength).arg(bytes.size()));

    InfoHeader info;
    if (const QString error = readInfoHeader(reader, info); !error.isEmpty())
        return FormatResult::failure(error);
    if (const QString error = checkInfoHeader(info); !error.isEmpty())
        return FormatResult::failure(error);

    // A count of 0 stands for the full palette, which is 2 colours at 1 bit per pixel.
    const qsizetype colours = info.coloursUsed == 0 ? 2 : info.coloursUsed;
    const qsizetype paletteEnd = reader.position() + colours * kPaletteEntryLength;
    // With a 40-byte header and 2 colours the palette ends at 14 + 40 + 8 = 62. A gap before the
    // pixels is accepted. Passing this test also means the whole palette lies within the file, so
    // the reads below cannot fail.
    if (pixelOffset < paletteEnd || pixelOffset > quint32(bytes.size()))
        return FormatResult::failure(
            QStringLiteral("inconsistent: the pixels are said to start at byte %1, but the headers and palette end at %2 "
                           "and the file at %3")
                .arg(pixelOffset)
                .arg(paletteEnd)
                .arg(bytes.size()));
    // With a palette of one colour the second entry stays false, so pixels of value 1 are read as
    // off.
    bool dark[2] = {false, false};
    for (qsizetype i = 0; i < colours; ++i) {
        QByteArrayView entry; // blue, green, red, reserved
        reader.readBytes(kPaletteEntryLength, entry);
        dark[i] = quint32(quint8(entry[0])) + quint8(entry[1]) + quint8(entry[2]) < kDarkSum;
    }

    // A row of 72 pixels is padded to 96 bits, or 12 bytes, so 14 rows take 168 bytes.
    PackedBits::Layout layout = PackedBits::wordPadded(info.width, qAbs(info.height), true);
    layout.bottomUp = info.height > 0;
    if (const QString error = ImageFit::checkLength(PackedBits::byteCount(layout), bytes.size() - pixelOffset);
        !error.isEmpty())
        return FormatResult::failure(error);
    PixelGrid grid(ImageFit::kindFor(layout.height));
    PackedBits::unpack(bytes.sliced(pixelOffset), layout, grid);
    // The bits were taken with 1 as on; a palette decides what each value shows.
    for (int row = 0; row < layout.height; ++row) {
        // Each cell depends only on its own bit, so the grid can be recoloured in place. Cells
        // outside the image are not visited and stay off even when colour 0 is dark.
        for (int col = 0; col < layout.width; ++col)
            grid.set(row, col, dark[grid.isOn(row, col) ? 1 : 0] ? PixelGrid::On : PixelGrid::OffColour);
    }
    return FormatResult::success({grid, std::nullopt});
}

QByteArray MonochromeBmpFormat::write(const PixelGrid &grid)
{
    // An on pixel is stored as 0 because the palette written below has black as its first entry;
    // the two must change together.
    PackedBits::Layout layout = PackedBits::wordPadded(grid.width(), grid.height(), false);
    layout.bottomUp = true;
    // Packed before the header is built, since the header states the length of the pixels and of
    // the file.
    const QByteArray pixels = PackedBits::pack(grid, layout);
    const quint32 pixelOffset = kFileHeaderLength + kInfoHeaderLength + 2 * kPaletteEntryLength;

    QByteArray bytes("BM");
    appendU32(bytes, quint32(pixelOffset + pixels.size()));
    appendU32(bytes, 0);
    appendU32(bytes, pixelOffset);
    appendU32(bytes, kInfoHeaderLength);
    appendU32(bytes, quint32(grid.width()));
    // A positive height declares rows from the bottom up, matching the layout above.
    appendU32(bytes, quint32(grid.height()));
    appendU16(bytes, 1); // planes
    appendU16(bytes, 1); // bits per pixel
    appendU32(bytes, 0); // no compression
    appendU32(bytes, quint32(pixels.size()));
    appendU32(bytes, 2835); // 72 dots per inch, in pixels per metre
    appendU32(bytes, 2835);
    appendU32(bytes, 2); // colours used
    appendU32(bytes, 2); // colours important
    // The explicit length keeps the zero bytes, at which the literal would otherwise end.
    bytes.append("\0\0\0\0\xFF\xFF\xFF\0", 8); // black, white
    return bytes + pixels;
}
