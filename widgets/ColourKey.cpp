#include "widgets/ColourKey.h"

QImage ColourKey::apply(const QImage &image, QRgb key)
{
    if (image.isNull())
        return {};
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb rgbKey = key & 0x00FFFFFF;
    // The size is read once: QImage's accessors are calls into the library, too dear per pixel.
    const int width = keyed.width();
    const int height = keyed.height();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = (line[x] & 0x00FFFFFF) == rgbKey ? 0 : (line[x] | 0xFF000000);
    }
    return keyed;
}
