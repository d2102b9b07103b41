#pragma once

#include "editor/photo/PixelBuffer.h"

#include <QSize>

// Scales an Rgb picture smoothly to another size, pixel for pixel as the platform's smooth
// scaling of an opaque 32-bit image does: along an axis that shrinks, each pixel is the
// average of the source pixels its span covers, weighted by how much of each it covers in
// 14-bit fixed point; along an axis that grows, it is a linear blend of the two nearest
// source pixels in 8-bit fixed point. The four combinations of the two are computed in the
// platform's order, with its truncations, so that the bytes come out the same.
class SmoothScaler
{
public:
    // picture at size; picture itself when it has that size already, a null buffer when
    // picture is null, not Rgb, or size is empty.
    static PixelBuffer scaled(const PixelBuffer &picture, QSize size);
};
