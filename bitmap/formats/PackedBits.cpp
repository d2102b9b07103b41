/*
 * Moves pixels between a PixelGrid and packed bits, with a Layout saying where rows start and
 * which bit value is on. pack and unpack compute a pixel's position in the same way, so the same
 * layout undoes what it did. The functions that build a layout leave bottomUp false; a caller that
 * needs it sets it afterwards.
 */
#include "bitmap/formats/PackedBits.h"

#include "bitmap/PixelGrid.h"

namespace {

// From the bottom up, grid row 0 of 14 is stored as row 13.
int sourceRow(const PackedBits::Layout &layout, int row)
{
    return layout.bottomUp ? layout.height - 1 - row : row;
}

} // namespace

PackedBits::Layout PackedBits::continuous(int width, int height, bool onBit)
{
    return {width, height, width, onBit, false};
}

PackedBits::Layout PackedBits::bytePadded(int width, int height, bool onBit)
{
    // Rounds up to a multiple of 8: a width of 10 gives 16, while 72 stays 72.
    return {width, height, (qsizetype(width) + 7) / 8 * 8, onBit, false};
}

PackedBits::Layout PackedBits::wordPadded(int width, int height, bool onBit)
{
    // Rounds up to a multiple of 32: 72 gives 96.
    return {width, height, (qsizetype(width) + 31) / 32 * 32, onBit, false};
}

qsizetype PackedBits::byteCount(const Layout &layout)
{
    return (layout.rowStrideBits * layout.height + 7) / 8;
}

void PackedBits::unpack(QByteArrayView data, const Layout &layout, PixelGrid &grid)
{
    Q_ASSERT(data.size() >= byteCount(layout));
    for (int row = 0; row < layout.height; ++row) {
        const qsizetype rowStart = layout.rowStrideBits * sourceRow(layout, row);
        for (int col = 0; col < layout.width; ++col) {
            const qsizetype bit = rowStart + col;
            // Bit 10 lies in byte 1 and is shifted right by 5, as bit 0 of the stream is the top
            // bit of byte 0.
            const bool set = (quint8(data[bit / 8]) >> (7 - bit % 8) & 1) != 0;
            grid.set(row, col, set == layout.onBit ? PixelGrid::On : PixelGrid::OffColour);
        }
    }
}

QByteArray PackedBits::pack(const PixelGrid &grid, const Layout &layout)
{
    Q_ASSERT(layout.width == grid.width() && layout.height == grid.height());
    // Starting from zeros, only cells whose bit is 1 need writing: the on cells when onBit is
    // true, the off cells when it is false.
    QByteArray data(byteCount(layout), '\0');
    for (int row = 0; row < layout.height; ++row) {
        const qsizetype rowStart = layout.rowStrideBits * sourceRow(layout, row);
        for (int col = 0; col < layout.width; ++col) {
            if (grid.isOn(row, col) != layout.onBit)
                continue;
            const qsizetype bit = rowStart + col;
            data[bit / 8] = char(quint8(data[bit / 8]) | 1 << (7 - bit % 8));
        }
    }
    return data;
}
