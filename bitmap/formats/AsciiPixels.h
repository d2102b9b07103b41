#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>

// The pixel part of the operator logo and group graphic files: one character per pixel,
// "1" on and "0" off, row after row, with nothing before, between or after the rows.
class AsciiPixels
{
public:
    // Reads a width x height image from exactly the bytes given: the size must fit a
    // picture, the count must match and every character must be "0" or "1".
    static FormatResult read(QByteArrayView pixels, int width, int height);
    static QByteArray write(const PixelGrid &grid);
};
