#include "resources/Artwork.h"

#include "resources/ArtworkIds.h"

#include <QFile>

// The generated resource file of the artwork library; registered before the first lookup.
static void registerArtwork()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(vantiro_artwork);
        return true;
    }();
    Q_UNUSED(registered);
}

QString Artwork::bitmapPath(int bitmapId)
{
    return QStringLiteral(":/artwork/bitmap_%1.png").arg(bitmapId);
}

QString Artwork::cursorPath(int cursorId)
{
    return QStringLiteral(":/artwork/cursor_%1.png").arg(cursorId);
}

QString Artwork::iconPath(int iconId, int size)
{
    return QStringLiteral(":/artwork/icon_%1_%2.png").arg(iconId).arg(size);
}

QImage Artwork::image(int bitmapId)
{
    registerArtwork();
    return QImage(bitmapPath(bitmapId));
}

QPixmap Artwork::pixmap(int bitmapId)
{
    return QPixmap::fromImage(image(bitmapId));
}

QCursor Artwork::cursor(int cursorId)
{
    registerArtwork();
    const QImage picture(cursorPath(cursorId));
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    for (const ArtworkIds::CursorHotSpot &spot : ArtworkIds::kCursorHotSpots) {
        if (spot.id == cursorId)
            return QCursor(QPixmap::fromImage(picture), spot.x, spot.y);
    }
    return QCursor(QPixmap::fromImage(picture));
}

QIcon Artwork::icon(int iconId)
{
    registerArtwork();
    QIcon result;
    for (int size : ArtworkIds::kIconSizes) {
        const QString path = iconPath(iconId, size);
        if (QFile::exists(path))
            result.addFile(path, QSize(size, size));
    }
    return result;
}
