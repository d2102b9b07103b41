/*
 * Holds the size and length checks that the format readers share, and the choice of grid kind. A
 * check returns an empty string on success and a readable reason otherwise, which the reader
 * returns as its failure. kindFor sets no upper limit of its own, so the readers call checkSize
 * before it.
 */
#include "bitmap/formats/ImageFit.h"

QString ImageFit::checkSize(qint64 width, qint64 height)
{
    constexpr int kMaximumHeight = ImageKinds::height(ImageKind::Picture);
    if (width < 1 || height < 1)
        return QStringLiteral("the image is %1 x %2 pixels: it has no pixels").arg(width).arg(height);
    if (width > ImageKinds::kWidth || height > kMaximumHeight)
        return QStringLiteral("the image is %1 x %2 pixels, larger than a picture's %3 x %4")
            .arg(width)
            .arg(height)
            .arg(ImageKinds::kWidth)
            .arg(kMaximumHeight);
    return {};
}

QString ImageFit::checkHeader(qsizetype headerLength, qsizetype fileLength)
{
    if (fileLength >= headerLength)
        return {};
    return QStringLiteral("truncated: the header takes %1 bytes, the file has %2").arg(headerLength).arg(fileLength);
}

QString ImageFit::checkLength(qsizetype expected, qsizetype actual, qsizetype ignoredTail)
{
    // The first test keeps the difference from being negative. With 1008 expected and a tail of 8,
    // 1007 is truncated, 1016 passes and 1017 is oversized.
    if (actual >= expected && actual - expected <= ignoredTail)
        return {};
    const QString error = QStringLiteral("%1: the image takes %2 bytes after the header, the file has %3")
                              .arg(actual < expected ? QStringLiteral("truncated") : QStringLiteral("oversized"))
                              .arg(expected)
                              .arg(actual);
    // The note about ignored bytes is added only for an oversized file in a format that allows a
    // tail.
    if (actual < expected || ignoredTail == 0)
        return error;
    return error + QStringLiteral(" (at most %1 more are ignored)").arg(ignoredTail);
}

ImageKind ImageFit::kindFor(int height)
{
    // 14 rows give a logo, 15 a picture.
    return height <= ImageKinds::height(ImageKind::Logo) ? ImageKind::Logo : ImageKind::Picture;
}
