/*
 * Turns the bytes of a type 0 wireless bitmap into a PixelGrid and back. read() takes the header
 * fields through one ByteReader, whose position then marks where the pixels start, and write()
 * puts the same fields out in the same order. Both describe the rows with the same PackedBits
 * layout, so they agree on padding and on which bit is on.
 */
#include "bitmap/formats/WirelessBitmapFormat.h"

#include "bitmap/formats/ByteReader.h"
#include "bitmap/formats/ImageFit.h"
#include "bitmap/formats/PackedBits.h"

namespace {

// A pixel of value 0 is black: on.
constexpr bool kOnBit = false;

// The lowest seven bits come first and higher groups go in front with the top bit set: 200 leaves
// 0x48, then 0x81 goes before it. Zero still gives one byte, as the first group is made before the
// loop.
void appendUintVar(QByteArray &bytes, quint32 value)
{
    QByteArray groups(1, char(value & 0x7F));
    for (value >>= 7; value != 0; value >>= 7)
        groups.prepend(char(0x80 | (value & 0x7F)));
    bytes.append(groups);
}

} // namespace

FormatResult WirelessBitmapFormat::read(QByteArrayView bytes)
{
    ByteReader reader(bytes);
    quint32 type = 0, width = 0, height = 0;
    quint8 fixedHeader = 0;
    if (!reader.readUintVar(type) || !reader.readU8(fixedHeader) || !reader.readUintVar(width) ||
        !reader.readUintVar(height))
        return FormatResult::failure(QStringLiteral("truncated: the file ends inside its header, or a size there runs over four bytes"));
    if (type != 0)
        return FormatResult::failure(QStringLiteral("the type is %1; only type 0 (black and white) is known").arg(type));
    if (fixedHeader != 0)
        return FormatResult::failure(
            QStringLiteral("the fixed header byte is %1; extension headers are not supported").arg(fixedHeader));
    // Checked while the sizes are still unsigned, before the casts to int below.
    if (const QString error = ImageFit::checkSize(width, height); !error.isEmpty())
        return FormatResult::failure(error);

    const PackedBits::Layout layout = PackedBits::bytePadded(int(width), int(height), kOnBit);
    if (const QString error = ImageFit::checkLength(PackedBits::byteCount(layout), reader.remaining()); !error.isEmpty())
        return FormatResult::failure(error);
    PixelGrid grid(ImageFit::kindFor(int(height)));
    PackedBits::unpack(bytes.sliced(reader.position()), layout, grid);
    return FormatResult::success({grid, std::nullopt});
}

QByteArray WirelessBitmapFormat::write(const PixelGrid &grid)
{
    QByteArray bytes;
    appendUintVar(bytes, 0);
    bytes.append(char(0));
    appendUintVar(bytes, quint32(grid.width()));
    appendUintVar(bytes, quint32(grid.height()));
    return bytes + PackedBits::pack(grid, PackedBits::bytePadded(grid.width(), grid.height(), kOnBit));
}
