#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

// The compiled-in pictures of the programs, found by their ids (ArtworkIds.h). An unknown
// id gives a null image or pixmap, an empty icon, or the standard arrow cursor.
class Artwork
{
public:
    // Bitmap as drawn, transparent colours still in place; safe from any thread.
    static QImage image(int bitmapId);
    // Bitmap for a window; needs the application object.
    static QPixmap pixmap(int bitmapId);
    // Cursor with its hot spot.
    static QCursor cursor(int cursorId);
    // Icon with every size drawn for it.
    static QIcon icon(int iconId);
    // Decodes these bitmaps and every size of these icons now, so that the lookups above find
    // them decoded later, on any thread; safe from any thread, and before the application
    // object exists.
    static void decodeAhead(const QList<int> &bitmapIds, const QList<int> &iconIds);
    // How many pictures the process has decoded so far.
    static int decodedCount();

    // The resource paths ("bitmap_184.vpx" and so on below ":/artwork/"), each a PixelBlob.
    static QString bitmapPath(int bitmapId);
    static QString cursorPath(int cursorId);
    static QString iconPath(int iconId, int size);
};
