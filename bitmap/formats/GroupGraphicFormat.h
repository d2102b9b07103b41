#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>

// ".ngg", the caller group graphic: the operator logo file's layout without the network
// code, so a 16-byte header, then one character per pixel (see AsciiPixels). The header,
// multi-byte numbers little-endian:
//   0  "NGG" and a zero byte      6  width (16 bits)     10  1, 1, 0 (16 bits each)
//   4  1 (16 bits)                8  height (16 bits)
// Reading checks the signature, the zero byte, the size and the pixels; the other header
// fields are read without a check.
class GroupGraphicFormat
{
public:
    static constexpr qsizetype kHeaderLength = 16;

    static FormatResult read(QByteArrayView bytes);
    static QByteArray write(const PixelGrid &grid);
};
