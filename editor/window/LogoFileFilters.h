#pragma once

#include "bitmap/ImageKind.h"

#include <QString>

// The file dialog filters of Load and Save for logos and pictures: our own format first,
// then the formats of other phone tools that hold the kind, and the file a chosen save name
// stands for; and the filter of Open Image.
class LogoFileFilters
{
public:
    // "Image files" with every extension the picture reader decodes.
    static QString openImage();
    static QString load(ImageKind kind);
    static QString save(ImageKind kind);
    // A name ending in the extension of another tool's format that holds the kind is kept as
    // chosen; any other name is given as ownSavePath gives it.
    static QString savePath(const QString &chosen, ImageKind kind);
    // The chosen name with our own extension of the kind appended unless it already ends
    // with it, in any case ("A.VTL" stays as chosen).
    static QString ownSavePath(const QString &chosen, ImageKind kind);
    // True when the path names one of the other tools' formats rather than our own.
    static bool isPeerFormat(const QString &path);
};
