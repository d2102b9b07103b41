#include "editor/import/PictureFile.h"

#include "editor/import/DrawingRaster.h"
#include "editor/import/MulDiv.h"
#include "editor/photo/JpegDecoder.h"
#include "editor/photo/PageBuffer.h"
#include "editor/photo/PixelBuffer.h"
#include "editor/import/WebpDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <algorithm>
#include <atomic>

#include <sys/stat.h>

namespace {

constexpr int kHimetricPerInch = 2540;
constexpr int kScreenDpi = 96;
constexpr int kWidthDivisor = 2550;
constexpr int kHeightDivisor = 2100;
constexpr int kBytesPerPixel = 4;
constexpr qint64 kMagicBytes = 12;

std::atomic<int> s_decodeThreads = std::max(1, QThread::idealThreadCount());

// The smallest size, per axis, that still covers the largest drawing target.
QSize reducedSize(QSize full)
{
    return JpegFile::keptSize(full);
}

// The decoded picture as an image that owns it, without a copy.
QImage imageOf(PixelBuffer picture)
{
    auto *owned = new PixelBuffer(std::move(picture));
    const QImage::Format format
        = owned->format() == PixelBuffer::Format::Grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    return QImage(owned->bits(), owned->width(), owned->height(), owned->bytesPerLine(), format,
                  [](void *buffer) { delete static_cast<PixelBuffer *>(buffer); }, owned);
}

// The memory the platform's reader needs for a picture of the declared size: every format
// but JPEG, which is decoded apart, is decoded at full size before it is reduced, even
// where the reader takes a reduced size.
qint64 decodeBytes(QSize declared)
{
    const QSize kept = reducedSize(declared);
    return (qint64(declared.width()) * declared.height() + qint64(kept.width()) * kept.height()) * kBytesPerPixel;
}

// The file's modification time in nanoseconds since the epoch, -1 when it cannot be read. Read
// from the open file itself rather than as a local date, whose conversion takes a lock of the
// whole process and reads the time zone file: the conversions running at once on every core
// would all wait on it.
qint64 modificationTime(const QFile &file)
{
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0)
        return -1;
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

PictureLoadResult PictureFile::load(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return PictureLoadResult::Status::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PictureLoadResult::cannotOpen(file.errorString());
    const Stamp stamp{info.absoluteFilePath(), file.size(), modificationTime(file)};
    if (hasPicture() && stamp == m_stamp)
        return PictureLoadResult::Status::Loaded;
    return decode(file, stamp);
}

void PictureFile::setDecodeThreads(int threads)
{
    s_decodeThreads = std::max(1, threads);
}

PictureLoadResult PictureFile::decode(QFile &file, const Stamp &stamp)
{
    const QByteArray head = file.peek(kMagicBytes);
    if (JpegDecoder::isJpeg(head))
        return decodeJpeg(file, stamp);
    if (WebpDecoder::isWebp(head)) {
        if (const std::optional<PictureLoadResult> result = decodeWebp(file, stamp))
            return *result;
        file.seek(0);
    }
    QImageReader reader(&file);
    const QSize declared = reader.size();
    DecodeBudget::Reservation reservation;
    if (declared.isValid()) {
        reservation = DecodeBudget::shared().reserve(decodeBytes(declared));
        if (!reservation.granted())
            return PictureLoadResult::Status::LowOnResources;
        if (reader.supportsOption(QImageIOHandler::ScaledSize) && reducedSize(declared) != declared)
            reader.setScaledSize(reducedSize(declared));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return reader.error() == QImageReader::DeviceError ? PictureLoadResult::Status::Unreadable
                                                           : PictureLoadResult::Status::NotDecoded;
    }
    // A header may declare an empty size (a GIF screen of no height) and still hold a frame
    // that decodes; the picture's own size is then the one decoded.
    const QSize full = declared.isEmpty() ? image.size() : declared;
    keep(std::move(image), full, stamp);
    return PictureLoadResult::Status::Loaded;
}

PictureLoadResult PictureFile::decodeJpeg(QFile &file, const Stamp &stamp)
{
    JpegFile::Read read = JpegFile::read(file, s_decodeThreads);
    if (!read.decoded())
        return read.status == JpegFile::Status::LowOnResources ? PictureLoadResult::Status::LowOnResources
                                                               : PictureLoadResult::Status::NotDecoded;
    // The platform's reader resamples what libjpeg gives to the size asked for, smoothly.
    QImage image = imageOf(std::move(read.picture));
    if (image.size() != read.kept)
        image = image.scaled(read.kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    keep(std::move(image), read.declared, stamp);
    return read.status == JpegFile::Status::CutShort ? PictureLoadResult::Status::CutShort
                                                     : PictureLoadResult::Status::Loaded;
}

std::optional<PictureLoadResult> PictureFile::decodeWebp(QFile &file, const Stamp &stamp)
{
    PageBuffer bytes;
    if (!bytes.open(file))
        return PictureLoadResult::Status::LowOnResources;
    WebpDecoder decoder(bytes);
    if (!decoder.readHeader())
        return std::nullopt;
    const QSize declared = decoder.size();
    const QSize target = reducedSize(declared) != declared ? reducedSize(declared) : QSize();
    const DecodeBudget::Reservation reservation = DecodeBudget::shared().reserve(decoder.decodeBytes(target));
    if (!reservation.granted())
        return PictureLoadResult::Status::LowOnResources;
    QImage image = decoder.decode(target);
    if (image.isNull())
        return PictureLoadResult::Status::NotDecoded;
    keep(std::move(image), declared, stamp);
    return PictureLoadResult::Status::Loaded;
}

void PictureFile::keep(QImage image, QSize full, const Stamp &stamp)
{
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    if (reducedSize(image.size()) != image.size())
        image = image.scaled(reducedSize(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_picture = std::move(image);
    m_pixelSize = full;
    m_stamp = stamp;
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
    const PictureLoadResult result = load(path);
    if (!result.ok())
        return {result, QSize()};
    const QSize himetric = himetricSize();
    return {result, QSize(mulDiv(himetric.width(), surface.logicalDpiX(), kWidthDivisor),
                          mulDiv(himetric.height(), surface.logicalDpiY(), kHeightDivisor))};
}

PictureLoadResult PictureFile::renderFromFile(DrawingRaster &surface, const QRect &target, const QString &path)
{
    if (path.isEmpty())
        return PictureLoadResult::Status::NotDecoded;
    const PictureLoadResult result = load(path);
    if (result.ok())
        render(surface, target);
    return result;
}

void PictureFile::render(DrawingRaster &surface, const QRect &target) const
{
    surface.drawStretched(target, m_picture);
}
