#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>

// ".png" for viewing a logo or picture elsewhere: written black on white at one image
// pixel per pixel. Reading takes any image up to a picture's 72 x 28, drawn over white (so
// transparent pixels are off), through the grey conversion and threshold that opened
// pictures go through: a pixel is on when its grey value is below the threshold.
class PngFormat
{
public:
    // The threshold an opened picture starts from.
    static int defaultThreshold();

    static FormatResult read(QByteArrayView bytes, int threshold = defaultThreshold());
    static QByteArray write(const PixelGrid &grid);
};
