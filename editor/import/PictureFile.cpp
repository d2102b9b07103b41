#include "editor/import/PictureFile.h"

#include "editor/import/DrawingRaster.h"
#include "editor/import/MulDiv.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

constexpr int kHimetricPerInch = 2540;
constexpr int kScreenDpi = 96;
constexpr int kWidthDivisor = 2550;
constexpr int kHeightDivisor = 2100;
// The strongest reduction a scaling decoder manages (JPEG scales by eighths).
constexpr int kDecoderMaxReduction = 8;
constexpr int kBytesPerPixel = 4;

// The smallest size, per axis, that still covers the largest drawing target.
QSize reducedSize(QSize full)
{
    return full.boundedTo(PictureFile::LargestTarget);
}

qint64 ceilDiv(qint64 value, qint64 divisor)
{
    return (value + divisor - 1) / divisor;
}

// The memory the decoder needs for a picture of the declared size: a scaling decoder
// reduces by at most kDecoderMaxReduction before it resamples to the kept size.
qint64 decodeBytes(QSize declared, bool scales)
{
    qint64 width = declared.width();
    qint64 height = declared.height();
    if (scales) {
        const QSize kept = reducedSize(declared);
        width = std::max<qint64>(kept.width(), ceilDiv(width, kDecoderMaxReduction));
        height = std::max<qint64>(kept.height(), ceilDiv(height, kDecoderMaxReduction));
    }
    return width * height * kBytesPerPixel;
}

} // namespace

LoadResult PictureFile::load(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return LoadResult::Status::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::cannotOpen(file.errorString());
    const Stamp stamp{info.absoluteFilePath(), file.size(), info.lastModified()};
    if (hasPicture() && stamp == m_stamp)
        return LoadResult::Status::Loaded;
    return decode(file, stamp);
}

LoadResult PictureFile::decode(QFile &file, const Stamp &stamp)
{
    QImageReader reader(&file);
    const QSize declared = reader.size();
    const bool scales = reader.supportsOption(QImageIOHandler::ScaledSize);
    if (declared.isValid()) {
        if (decodeBytes(declared, scales) > DecodeLimitBytes)
            return LoadResult::Status::LowOnResources;
        if (scales && reducedSize(declared) != declared)
            reader.setScaledSize(reducedSize(declared));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return reader.error() == QImageReader::DeviceError ? LoadResult::Status::Unreadable
                                                           : LoadResult::Status::NotDecoded;
    }
    // A header may declare an empty size (a GIF screen of no height) and still hold a frame
    // that decodes; the picture's own size is then the one decoded.
    const QSize full = declared.isEmpty() ? image.size() : declared;
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    if (reducedSize(image.size()) != image.size())
        image = image.scaled(reducedSize(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_picture = std::move(image);
    m_pixelSize = full;
    m_stamp = stamp;
    return LoadResult::Status::Loaded;
}

QSize PictureFile::himetricSize() const
{
    const auto toHimetric = [](int pixels) {
        return qRound(double(pixels) * kHimetricPerInch / kScreenDpi);
    };
    return QSize(toHimetric(m_pixelSize.width()), toHimetric(m_pixelSize.height()));
}

PictureFile::Displayed PictureFile::naturalSize(const DrawingRaster &surface, const QString &path)
{
    const LoadResult result = load(path);
    if (!result.ok())
        return {result, QSize()};
    const QSize himetric = himetricSize();
    return {result, QSize(mulDiv(himetric.width(), surface.logicalDpiX(), kWidthDivisor),
                          mulDiv(himetric.height(), surface.logicalDpiY(), kHeightDivisor))};
}

LoadResult PictureFile::renderFromFile(DrawingRaster &surface, const QRect &target, const QString &path)
{
    if (path.isEmpty())
        return LoadResult::Status::NotDecoded;
    const LoadResult result = load(path);
    if (result.ok())
        render(surface, target);
    return result;
}

void PictureFile::render(DrawingRaster &surface, const QRect &target) const
{
    surface.drawStretched(target, m_picture);
}
