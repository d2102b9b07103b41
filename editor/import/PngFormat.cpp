/*
 * Converts between PNG bytes and black-and-white grids. Reading checks the size in the header,
 * decodes, flattens the image onto white, copies it into a grid and reduces that to two colours by
 * a grey threshold. Writing needs no threshold and makes a 1-bit image straight from the cells.
 */
#include "editor/import/PngFormat.h"

#include "bitmap/formats/ImageFit.h"
#include "editor/photo/GreyThreshold.h"
#include "editor/import/ImageConverter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

quint32 colourRef(QRgb rgb)
{
    // Red goes in the lowest byte, the reverse of QRgb: red 0x11, green 0x22, blue 0x33 becomes
    // 0x332211.
    return quint32(qRed(rgb)) | quint32(qGreen(rgb)) << 8 | quint32(qBlue(rgb)) << 16;
}

} // namespace

int PngFormat::defaultThreshold()
{
    return ImageConverter::SliderStart;
}

FormatResult PngFormat::read(QByteArrayView bytes, int threshold)
{
    // This wraps the caller's bytes without copying, so they must stay alive until decoding ends.
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    // The size comes from the header, so an image too large for a picture is refused
    // before anything is decoded.
    const QSize size = reader.size();
    if (!size.isValid())
        return FormatResult::failure(QStringLiteral("not a PNG image: %1").arg(reader.errorString()));
    if (const QString error = ImageFit::checkSize(size.width(), size.height()); !error.isEmpty())
        return FormatResult::failure(error);
    const QImage image = reader.read();
    // The loops below run over the header's size, so an image decoded to another size is refused.
    if (image.isNull() || image.size() != size)
        return FormatResult::failure(QStringLiteral("the PNG image cannot be decoded: %1").arg(reader.errorString()));

    QImage onWhite(size, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    // Transparent parts blend into the white. The temporary painter ends with this statement,
    // before the pixels are read.
    QPainter(&onWhite).drawImage(0, 0, image);
    PixelGrid grid(ImageFit::kindFor(size.height()));
    // Cells the image does not cover stay white.
    grid.fill(PixelGrid::White);
    for (int row = 0; row < size.height(); ++row) {
        for (int col = 0; col < size.width(); ++col)
            grid.set(row, col, colourRef(onWhite.pixel(col, row)));
    }
    GreyThreshold::toGrey(grid);
    GreyThreshold::apply(grid, threshold);
    grid.normalise();
    return FormatResult::success({grid, std::nullopt});
}

QByteArray PngFormat::write(const PixelGrid &grid)
{
    QImage image(grid.width(), grid.height(), QImage::Format_Mono);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    for (int row = 0; row < grid.height(); ++row) {
        // Index 0 is black, so a cell that is on comes out black.
        for (int col = 0; col < grid.width(); ++col)
            image.setPixel(col, row, grid.isOn(row, col) ? 0 : 1);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}
