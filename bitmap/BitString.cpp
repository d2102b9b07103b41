/*
 * Turns a pixel grid into its text form: fromGrid starts with the header and appends one character
 * per cell, row by row.
 */
#include "bitmap/BitString.h"

#include "bitmap/PixelGrid.h"

namespace {

QString byteBits(int value)
{
    return QStringLiteral("%1").arg(value, 8, 2, QLatin1Char('0'));
}

} // namespace

QString BitString::header(ImageKind kind)
{
    const int infoField = 0;
    const int depth = 1;
    // For a logo the groups are 00000000, 01001000 (72), 00001110 (14) and 00000001.
    return byteBits(infoField) + byteBits(ImageKinds::kWidth) + byteBits(ImageKinds::height(kind))
           + byteBits(depth);
}

QString BitString::fromGrid(const PixelGrid &grid)
{
    QString bits = header(grid.kind());
    bits.reserve(length(grid.kind()));
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col)
            bits.append(grid.isOn(row, col) ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return bits;
}
