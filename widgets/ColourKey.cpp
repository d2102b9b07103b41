#include "widgets/ColourKey.h"

#include <cstring>

namespace {

// Four pixels at a time: the picture and button artwork the window keys at start are
// hundreds of thousands of pixels, and a pixel-by-pixel test costs a branch each.
using Pixels4 = quint32 __attribute__((vector_size(16)));

// Keys count pixels of from into to; from and to may be the same pixels.
void keyPixels(const QRgb *from, QRgb *to, qsizetype count, QRgb rgbKey)
{
    const Pixels4 colourMask = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
    const Pixels4 opaque = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    const Pixels4 key = {rgbKey, rgbKey, rgbKey, rgbKey};
    qsizetype i = 0;
    for (; i + 4 <= count; i += 4) {
        Pixels4 block;
        std::memcpy(&block, from + i, sizeof block);
        // A lane compares to all ones where the colour is the key's: that lane becomes 0.
        const Pixels4 isKey = (Pixels4)((block & colourMask) == key);
        block = (block | opaque) & ~isKey;
        std::memcpy(to + i, &block, sizeof block);
    }
    for (; i < count; ++i)
        to[i] = (from[i] & 0x00FFFFFF) == rgbKey ? 0 : (from[i] | 0xFF000000);
}

} // namespace

QImage ColourKey::apply(const QImage &image, QRgb key)
{
    if (image.isNull())
        return {};
    // RGB32 and ARGB32 pixels lie as ARGB32 ones do, and keying sets every alpha, so those
    // are keyed straight into the copy; other formats are converted first, then keyed in place.
    const bool sameLayout = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage source = sameLayout ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage keyed = sameLayout ? QImage(image.size(), QImage::Format_ARGB32) : source;
    if (keyed.isNull())
        return {};
    const QRgb rgbKey = key & 0x00FFFFFF;
    // The size is read once: QImage's accessors are calls into the library, too dear per pixel.
    const int width = keyed.width();
    const int height = keyed.height();
    for (int y = 0; y < height; ++y) {
        auto *to = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        const auto *from = sameLayout ? reinterpret_cast<const QRgb *>(source.constScanLine(y)) : to;
        keyPixels(from, to, width, rgbKey);
    }
    return keyed;
}
