#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>

// ".nol", the operator logo file: a 20-byte header, then one character per pixel (see
// AsciiPixels). The header, multi-byte numbers little-endian:
//   0  "NOL" and a zero byte      6  MCC (16 bits)       10  width (16 bits)
//   4  1 (16 bits)                8  MNC (16 bits)       12  height (16 bits)
//   14 1, 1, 0 (16 bits each)
// The codes are numbers there, so an MNC written "026" cannot be told from "26": the network
// read has an MNC of 2 digits unless the number is 100 or more. Reading checks the signature,
// the zero byte, the codes (0 to 999), the size and the pixels; the other header fields are
// read without a check.
class OperatorLogoFormat
{
public:
    static constexpr qsizetype kHeaderLength = 20;

    // The grid and the network code.
    static FormatResult read(QByteArrayView bytes);
    // network must fit a logo (NetworkCode::fitsLogo).
    static QByteArray write(const PixelGrid &grid, const NetworkCode &network);
};
