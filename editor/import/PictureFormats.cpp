/*
 * Lists the picture extensions Qt's image reader supports, asking it afresh on each call, and
 * checks paths against that list.
 */
#include "editor/import/PictureFormats.h"

#include <QFileInfo>
#include <QImageReader>

QStringList PictureFormats::extensions()
{
    QStringList found;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        found << QString::fromLatin1(format).toLower();
    // Lowering the case can make two names equal.
    found.removeDuplicates();
    QStringList ordered;
    // removeAll() returns how many it removed, so an unsupported format is not listed.
    for (const QString &first : {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("ico")})
        if (found.removeAll(first))
            ordered << first;
    found.sort();
    return ordered + found;
}

bool PictureFormats::hasExtension(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return !suffix.isEmpty() && extensions().contains(suffix);
}
