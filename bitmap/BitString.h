#pragma once

#include "bitmap/ImageKind.h"

#include <QString>

class PixelGrid;

// The one external text form of an image: the 32 characters of the OTA bitmap header
// (info field, width, height, depth as four groups of 8 binary digits, most significant bit
// first) followed by "1" for an on cell and "0" for an off cell, rows top to bottom, columns
// left to right. No separators, no terminator: 1040 characters for a logo, 2048 for a picture.
class BitString
{
public:
    static constexpr int kHeaderLength = 32;

    // The 32 header characters of the kind.
    static QString header(ImageKind kind);
    // The full length of the kind's bit string.
    static constexpr int length(ImageKind kind) { return kHeaderLength + ImageKinds::cellCount(kind); }
    // The bit string of the grid, header of the grid's kind included.
    static QString fromGrid(const PixelGrid &grid);
};
