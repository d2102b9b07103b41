#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>

// ".wbmp", the wireless bitmap of type 0: the type (0) and the width and height as
// multi-byte integers (7 bits per byte, most significant first, the top bit marking a
// following byte), a fixed header byte 0 between type and width, then the pixels one bit
// each, most significant bit first, each row padded to whole bytes. In this format 1 is
// white and 0 black, so an on pixel is a 0 bit. Extension headers are not read.
class WirelessBitmapFormat
{
public:
    static FormatResult read(QByteArrayView bytes);
    static QByteArray write(const PixelGrid &grid);
};
