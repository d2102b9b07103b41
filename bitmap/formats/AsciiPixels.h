#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>

// The pixel part of the operator logo and group graphic files: one character per pixel,
// "1" on and "0" off, row after row, with nothing before or between the rows. Other tools
// leave a few bytes after the last row (pbmtonokia writes eight "0"); up to kIgnoredTail
// of them, whatever they hold, are ignored.
class AsciiPixels
{
public:
    static constexpr qsizetype kIgnoredTail = 8;

    // Reads a width x height image from the bytes given: the size must fit a picture, the
    // count must match (up to the ignored tail) and every pixel must be "0" or "1".
    static FormatResult read(QByteArrayView pixels, int width, int height);
    static QByteArray write(const PixelGrid &grid);
};
