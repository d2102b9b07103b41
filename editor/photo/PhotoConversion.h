#pragma once

#include "bitmap/ImageKind.h"
#include "bitmap/PixelGrid.h"

#include <QString>
#include <QThread>

#include <optional>

// The conversion of a JPEG photo into a grid on Qt Core alone, pixel for pixel as the editor
// converts it when the picture is opened (and, for a picture, the kind switched to): the photo
// kept at its reduced size, drawn smoothly into the logo's thumbnail and thresholded at the
// automatic threshold from the sliders' start; for a picture, drawn into the picture's
// thumbnail as well and thresholded at that same threshold. The command line converts photos
// this way without loading the platform's image libraries.
class PhotoConversion
{
public:
    // The grid of kind converted from the file at path, or nothing when the editor's own
    // conversion is needed: a file that cannot be read, is no JPEG or does not decode, one cut
    // short unless acceptCutShort, and a grey photo that must be resampled after decoding,
    // which only the platform's scaling of grey pictures gives.
    // The photo is decoded on up to decodeThreads threads, by default one per core.
    static std::optional<PixelGrid> convert(const QString &path, ImageKind kind, bool acceptCutShort,
                                            int decodeThreads = QThread::idealThreadCount());
};
