#include "resources/Artwork.h"

#include "resources/ArtworkIds.h"

#include "resources/PixelBlob.h"

#include <QHash>
#include <QResource>

#include <mutex>

// The generated resource file of the artwork library; registered before the first lookup.
// Q_INIT_RESOURCE declares a global function, so this cannot sit in an anonymous namespace.
static void registerArtwork()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(vantiro_artwork);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// Each compiled-in picture is decoded once per process; later lookups share the decoded
// image (QImage copies are implicitly shared, so the copies handed out stay independent).
struct DecodedPictures
{
    std::mutex lock;
    QHash<QString, QImage> images;
};

DecodedPictures &decodedPictures()
{
    static DecodedPictures pictures;
    return pictures;
}

QImage decoded(const QString &path)
{
    DecodedPictures &cache = decodedPictures();
    registerArtwork();
    const std::lock_guard<std::mutex> guard(cache.lock);
    const auto found = cache.images.constFind(path);
    if (found != cache.images.constEnd())
        return *found;
    // Plain pixels: copied out of the resource, with no decoder and no image plug-in.
    const QResource resource(path);
    const QImage picture = resource.isValid() ? PixelBlob::decode(resource.uncompressedData()) : QImage();
    cache.images.insert(path, picture);
    return picture;
}

} // namespace

QString Artwork::bitmapPath(int bitmapId)
{
    return QStringLiteral(":/artwork/bitmap_%1.vpx").arg(bitmapId);
}

QString Artwork::cursorPath(int cursorId)
{
    return QStringLiteral(":/artwork/cursor_%1.vpx").arg(cursorId);
}

QString Artwork::iconPath(int iconId, int size)
{
    return QStringLiteral(":/artwork/icon_%1_%2.vpx").arg(iconId).arg(size);
}

QImage Artwork::image(int bitmapId)
{
    return decoded(bitmapPath(bitmapId));
}

QPixmap Artwork::pixmap(int bitmapId)
{
    return QPixmap::fromImage(image(bitmapId));
}

QCursor Artwork::cursor(int cursorId)
{
    const QImage picture = decoded(cursorPath(cursorId));
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    for (const ArtworkIds::CursorHotSpot &spot : ArtworkIds::kCursorHotSpots) {
        if (spot.id == cursorId)
            return QCursor(QPixmap::fromImage(picture), spot.x, spot.y);
    }
    return QCursor(QPixmap::fromImage(picture));
}

void Artwork::decodeAhead(const QList<int> &bitmapIds, const QList<int> &iconIds)
{
    for (int bitmapId : bitmapIds)
        decoded(bitmapPath(bitmapId));
    for (int iconId : iconIds)
        for (int size : ArtworkIds::kIconSizes)
            decoded(iconPath(iconId, size));
}

int Artwork::decodedCount()
{
    DecodedPictures &cache = decodedPictures();
    const std::lock_guard<std::mutex> guard(cache.lock);
    return int(cache.images.size());
}

QIcon Artwork::icon(int iconId)
{
    // Built from decoded pixmaps: QIcon::addFile would probe every image plug-in per file.
    QIcon result;
    for (int size : ArtworkIds::kIconSizes) {
        const QImage picture = decoded(iconPath(iconId, size));
        if (!picture.isNull())
            result.addPixmap(QPixmap::fromImage(picture));
    }
    return result;
}
