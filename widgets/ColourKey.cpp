#include "widgets/ColourKey.h"

#include <cstring>

namespace {

// Four pixels at a time: the picture and button artwork the window keys at start are
// hundreds of thousands of pixels, and a pixel-by-pixel test costs a branch each.
using Pixels4 = quint32 __attribute__((vector_size(16)));

void keyPixels(QRgb *pixels, qsizetype count, QRgb rgbKey)
{
    const Pixels4 colourMask = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
    const Pixels4 opaque = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    const Pixels4 key = {rgbKey, rgbKey, rgbKey, rgbKey};
    qsizetype i = 0;
    for (; i + 4 <= count; i += 4) {
        Pixels4 block;
        std::memcpy(&block, pixels + i, sizeof block);
        // A lane compares to all ones where the colour is the key's: that lane becomes 0.
        const Pixels4 isKey = (Pixels4)((block & colourMask) == key);
        block = (block | opaque) & ~isKey;
        std::memcpy(pixels + i, &block, sizeof block);
    }
    for (; i < count; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFF) == rgbKey ? 0 : (pixels[i] | 0xFF000000);
}

} // namespace

QImage ColourKey::apply(const QImage &image, QRgb key)
{
    if (image.isNull())
        return {};
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb rgbKey = key & 0x00FFFFFF;
    // The size is read once: QImage's accessors are calls into the library, too dear per pixel.
    const int width = keyed.width();
    const int height = keyed.height();
    for (int y = 0; y < height; ++y)
        keyPixels(reinterpret_cast<QRgb *>(keyed.scanLine(y)), width, rgbKey);
    return keyed;
}
