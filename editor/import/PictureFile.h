#pragma once

#include "editor/import/PictureLoadResult.h"
#include "editor/photo/DecodeBudget.h"
#include "editor/photo/JpegFile.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class DrawingRaster;
class QFile;

// The picture file being converted. A picture is decoded once and kept together with the
// path, size and modification time of its file; every later load of the same unchanged file
// only checks the file again, so a vanished or unreadable file is still noticed but nothing
// is decoded twice. Pictures are kept at a reduced size that still covers the largest
// rectangle they are ever drawn into, so drawing them with area averaging gives the same
// kind of result as drawing the full picture.
class PictureFile
{
public:
    // The largest rectangle a picture is drawn into: the source view at its widest and
    // tallest.
    static constexpr QSize LargestTarget = JpegFile::LargestTarget;
    // Pictures whose decoding would need more memory than this are refused as low on
    // resources, before anything is decoded; pictures decoded at the same time on several
    // threads share it.
    static constexpr qint64 DecodeLimitBytes = DecodeBudget::SharedLimitBytes;

    // How many threads one JPEG decode may use, at least 1; by default one per core.
    static void setDecodeThreads(int threads);

    // Display size of the last loaded picture, with the load that produced it.
    struct Displayed
    {
        PictureLoadResult result;
        QSize pixels; // empty unless result is a success
    };

    // Reads and decodes path, or confirms that the picture already kept is that file as it
    // is now. A failed load keeps the picture of the last successful one. A file that is
    // missing, not a regular file, or cannot be read gives Unreadable; one the system will
    // not open gives CannotOpen with the system's reason; a file the decoder does not accept
    // gives the silent NotDecoded; a picture too big to decode within DecodeLimitBytes gives
    // LowOnResources; a JPEG whose data ends before its last rows is kept as far as it
    // decodes and gives CutShort.
    PictureLoadResult load(const QString &path);

    bool hasPicture() const { return !m_picture.isNull(); }
    // The picture's own size in pixels, and in HIMETRIC units (0.01 mm at 96 pixels per
    // inch, rounded); empty when there is no picture.
    QSize pixelSize() const { return m_pixelSize; }
    QSize himetricSize() const;
    // The size the picture is kept at: its own size, reduced on each axis to at most
    // LargestTarget.
    QSize keptSize() const { return m_picture.size(); }

    // Loads path and converts its natural size to pixels of the surface: the width divided
    // by 2550 and the height by 2100 HIMETRIC per inch, rounded, so pictures come out about
    // a fifth taller than their true proportions. The whole editor works with these sizes.
    Displayed naturalSize(const DrawingRaster &surface, const QString &path);

    // Loads path and draws the whole picture stretched to cover target exactly; the result
    // is a success only when the picture was drawn. An empty path draws nothing and fails
    // silently.
    PictureLoadResult renderFromFile(DrawingRaster &surface, const QRect &target, const QString &path);
    // Draws the kept picture stretched into target without looking at the file; nothing
    // when there is no picture.
    void render(DrawingRaster &surface, const QRect &target) const;

private:
    struct Stamp
    {
        QString path;
        qint64 size = -1;
        qint64 modified = -1; // nanoseconds since the epoch
        bool operator==(const Stamp &other) const = default;
    };

    PictureLoadResult decode(QFile &file, const Stamp &stamp);
    PictureLoadResult decodeJpeg(QFile &file, const Stamp &stamp);
    // A still WebP picture decoded straight to its kept size; nothing for one the platform's
    // reader is left to decode (an animation).
    std::optional<PictureLoadResult> decodeWebp(QFile &file, const Stamp &stamp);
    // Keeps image, reduced to the kept size, as the picture of stamp's file of size full.
    void keep(QImage image, QSize full, const Stamp &stamp);

    QImage m_picture;
    QSize m_pixelSize;
    Stamp m_stamp;
};
