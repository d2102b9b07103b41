/*
 * Converts between a run of "0" and "1" characters and a PixelGrid, one character per cell.
 * Reading settles the size first, then the length, and only then indexes the characters, so the
 * loops need no bounds checks of their own.
 */
#include "bitmap/formats/AsciiPixels.h"

#include "bitmap/formats/ImageFit.h"

FormatResult AsciiPixels::read(QByteArrayView pixels, int width, int height)
{
    if (const QString error = ImageFit::checkSize(width, height); !error.isEmpty())
        return FormatResult::failure(error);
    // Comes after the size check, so the product is small and positive: 72 x 14 expects 1008
    // characters, and 1008 to 1016 pass.
    if (const QString error = ImageFit::checkLength(qsizetype(width) * height, pixels.size(), kIgnoredTail); !error.isEmpty())
        return FormatResult::failure(error);
    PixelGrid grid(ImageFit::kindFor(height));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const char pixel = pixels[qsizetype(row) * width + col];
            if (pixel != '0' && pixel != '1')
                return FormatResult::failure(
                    QStringLiteral("the pixel at column %1, row %2 is neither \"0\" nor \"1\"").arg(col).arg(row));
            grid.set(row, col, pixel == '1' ? PixelGrid::On : PixelGrid::OffColour);
        }
    }
    // The characters carry no network code; a caller whose header has one fills it in afterwards.
    return FormatResult::success({grid, std::nullopt});
}

QByteArray AsciiPixels::write(const PixelGrid &grid)
{
    QByteArray pixels;
    // The whole grid is written, so a smaller image read earlier comes out at the grid's full
    // size, filled up with "0".
    pixels.reserve(qsizetype(grid.width()) * grid.height());
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col)
            pixels.append(grid.isOn(row, col) ? '1' : '0');
    }
    return pixels;
}
