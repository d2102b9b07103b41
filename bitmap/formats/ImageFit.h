#pragma once

#include "bitmap/ImageKind.h"

#include <QString>

// The sizes of image a logo file may hold: anything from 1 x 1 up to a picture's 72 x 28.
// An image of at most 14 rows is read as a logo, a taller one as a picture; either way it
// is placed at the grid's top-left corner and the cells it does not cover stay off.
class ImageFit
{
public:
    // Empty when an image of width x height fits; otherwise the reason it does not.
    static QString checkSize(qint64 width, qint64 height);
    // Empty when a file of fileLength bytes holds a header of headerLength bytes;
    // otherwise why the file is truncated.
    static QString checkHeader(qsizetype headerLength, qsizetype fileLength);
    // Empty when the bytes after a header are the expected count, or at most ignoredTail
    // more; otherwise why the file is truncated or oversized.
    static QString checkLength(qsizetype expected, qsizetype actual, qsizetype ignoredTail = 0);
    // The kind an image of this many rows is read as.
    static ImageKind kindFor(int height);
};
