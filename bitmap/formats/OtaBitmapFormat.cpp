/*
 * Reads four one-byte fields, checks them and unpacks the rest as a single run of bits; writing
 * puts out the same sequence. Rows are not padded, so a row can start in the middle of a byte. The
 * header has no image type, so the kind of grid comes from the height alone.
 */
#include "bitmap/formats/OtaBitmapFormat.h"

#include "bitmap/formats/ByteReader.h"
#include "bitmap/formats/ImageFit.h"
#include "bitmap/formats/PackedBits.h"

namespace {

constexpr int kHeaderLength = 4;

} // namespace

FormatResult OtaBitmapFormat::read(QByteArrayView bytes)
{
    ByteReader reader(bytes);
    quint8 info = 0, width = 0, height = 0, depth = 0;
    // The first read that fails ends the chain. That happens only with fewer than 4 bytes, so
    // checkHeader is then sure to return a reason.
    if (!reader.readU8(info) || !reader.readU8(width) || !reader.readU8(height) || !reader.readU8(depth))
        return FormatResult::failure(ImageFit::checkHeader(kHeaderLength, bytes.size()));
    if (info != 0)
        return FormatResult::failure(
            QStringLiteral("the info field is %1; only 0 (one image, sizes of one byte) is known").arg(info));
    if (depth != 1)
        return FormatResult::failure(QStringLiteral("the depth is %1; only 1 (black and white) is known").arg(depth));
    if (const QString error = ImageFit::checkSize(width, height); !error.isEmpty())
        return FormatResult::failure(error);

    // Only the end of the stream is rounded up to a byte: 10 x 3 pixels are 30 bits in 4 bytes,
    // and the last 2 bits are ignored.
    const PackedBits::Layout layout = PackedBits::continuous(width, height, true);
    const qsizetype expected = PackedBits::byteCount(layout);
    // The length must match exactly, so the read below cannot fail and takes everything left.
    if (const QString error = ImageFit::checkLength(expected, reader.remaining()); !error.isEmpty())
        return FormatResult::failure(error);
    QByteArrayView data;
    reader.readBytes(expected, data);
    PixelGrid grid(ImageFit::kindFor(height));
    PackedBits::unpack(data, layout, grid);
    return FormatResult::success({grid, std::nullopt});
}

QByteArray OtaBitmapFormat::write(const PixelGrid &grid)
{
    QByteArray bytes;
    // Each field is appended as a single character, so the zero is stored as a byte. Grid sizes up
    // to 72 x 28 fit in one byte.
    bytes.append(char(0)).append(char(grid.width())).append(char(grid.height())).append(char(1));
    bytes.append(PackedBits::pack(grid, PackedBits::continuous(grid.width(), grid.height(), true)));
    return bytes;
}
