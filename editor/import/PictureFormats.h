#pragma once

#include <QString>
#include <QStringList>

// The picture files the reader decodes, known by the extensions of their names.
class PictureFormats
{
public:
    // Every extension the reader decodes, in lower case without the dot: ".bmp", ".jpg",
    // ".gif" and ".ico" first, the others after them in alphabetical order.
    static QStringList extensions();
    // True when the path ends in one of them, in any case ("PHOTO.JPEG").
    static bool hasExtension(const QString &path);
};
