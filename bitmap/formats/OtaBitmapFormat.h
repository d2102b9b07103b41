#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>

// ".otb", the over-the-air bitmap: an info field (0), the width, the height and the depth
// (1) in one byte each, then the pixels as one continuous bit stream, most significant bit
// first, 1 for on. A logo or picture file holds exactly the bytes of the grid's hex string.
class OtaBitmapFormat
{
public:
    static FormatResult read(QByteArrayView bytes);
    static QByteArray write(const PixelGrid &grid);
};
