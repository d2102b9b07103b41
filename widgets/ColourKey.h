#pragma once

#include <QImage>

// Transparent-colour drawing as the platform does it for bitmaps: every pixel of the key
// colour becomes fully transparent, every other pixel keeps its colour and is opaque.
class ColourKey
{
public:
    // An ARGB32 copy of image with the key colour (alpha ignored) left out; null stays null.
    static QImage apply(const QImage &image, QRgb key);
};
