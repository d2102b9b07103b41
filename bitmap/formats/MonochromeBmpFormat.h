#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>

// ".bmp" of one bit per pixel: the 14-byte file header ("BM", the file's length, two
// reserved words, the offset of the pixels), an information header of 40 bytes (or its
// longer versions of 108 and 124 bytes), a palette of one or two colours, then the rows
// from the bottom up (or from the top down when the height is negative), each padded to
// whole 32-bit words. Numbers are little-endian. A pixel is on when its palette colour is
// dark (red + green + blue below 384).
//
// Reading accepts any size up to a picture's 72 x 28, uncompressed only, and checks the
// signature, the file length, the header sizes, planes, bit count, compression, palette
// and pixel offset; nothing may follow the pixels. Writing gives a 40-byte header, the
// palette black, white and the pixels, 0 for black.
class MonochromeBmpFormat
{
public:
    static FormatResult read(QByteArrayView bytes);
    static QByteArray write(const PixelGrid &grid);
};
