/*
 * Appends 16-bit header fields low byte first by arithmetic, so the machine's byte order does not
 * matter: 72 becomes 0x48 0x00.
 */
#include "bitmap/formats/NokiaHeader.h"

#include "bitmap/PixelGrid.h"

void NokiaHeader::appendU16Le(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF)).append(char(value >> 8));
}

void NokiaHeader::appendSizeAndTrailer(QByteArray &bytes, const PixelGrid &grid)
{
    appendU16Le(bytes, quint16(grid.width()));
    appendU16Le(bytes, quint16(grid.height()));
    for (const quint16 field : {1, 1, 0})
        appendU16Le(bytes, field);
}
