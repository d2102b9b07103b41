#include "editor/photo/PhotoConversion.h"

#include "editor/photo/GreyThreshold.h"
#include "editor/photo/JpegDecoder.h"
#include "editor/photo/JpegFile.h"
#include "editor/photo/SmoothScaler.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kMagicBytes = 12;

// The photo as the editor keeps it, or nothing where only the platform's scaling gives it.
std::optional<PixelBuffer> kept(const JpegFile::Read &read)
{
    if (read.picture.format() == PixelBuffer::Format::Rgb)
        return SmoothScaler::scaled(read.picture, read.kept);
    if (read.picture.size() == read.kept)
        return read.picture.toRgb();
    return std::nullopt;
}

// The grid's cells from the photo drawn into the thumbnail of the grid's kind, in grey form.
void drawInto(PixelGrid &grid, const PixelBuffer &kept)
{
    const PixelBuffer thumbnail = SmoothScaler::scaled(kept, QSize(grid.width(), grid.height()));
    for (int row = 0; row < grid.height(); ++row) {
        const quint32 *pixels = thumbnail.rgbRow(row);
        for (int col = 0; col < grid.width(); ++col)
            grid.set(row, col, PixelBuffer::colourOf(pixels[col]));
    }
    GreyThreshold::toGrey(grid);
}

// The grid of kind from the photo as the editor keeps it.
PixelGrid fromKept(const PixelBuffer &kept, ImageKind kind)
{
    PixelGrid logo(ImageKind::Logo);
    drawInto(logo, kept);
    const int threshold = GreyThreshold::applyAutomatic(logo, GreyThreshold::AutomaticStart);
    if (kind == ImageKind::Logo)
        return logo;
    PixelGrid picture(ImageKind::Picture);
    drawInto(picture, kept);
    GreyThreshold::apply(picture, threshold);
    return picture;
}

} // namespace

std::optional<PixelGrid> PhotoConversion::convert(const QString &path, ImageKind kind, bool acceptCutShort,
                                                  int decodeThreads)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !JpegDecoder::isJpeg(file.peek(kMagicBytes)))
        return std::nullopt;
    const JpegFile::Read read = JpegFile::read(file, decodeThreads);
    const bool usable = read.status == JpegFile::Status::Decoded
        || (read.status == JpegFile::Status::CutShort && acceptCutShort);
    if (!usable)
        return std::nullopt;
    const std::optional<PixelBuffer> picture = kept(read);
    return picture ? std::optional(fromKept(*picture, kind)) : std::nullopt;
}
