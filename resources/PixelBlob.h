#pragma once

#include <QByteArray>
#include <QImage>

#include <cstring>

// The stored form of the compiled-in artwork: a picture's 32-bit pixels as they lie in memory,
// after a 16-byte header (a mark, then width, height and the QImage format, each a 32-bit
// number in the machine's byte order). Reading one back is a copy, not a decode, so no
// picture decoder runs at start-up. The generator writes the blobs at build time and the
// programs read them from the same build, so the machine's byte order is the one to keep.
// Header only: the generator is built without the sanitizers of the libraries it feeds.
class PixelBlob
{
public:
    // An RGB32 blob for an opaque picture, an ARGB32 one (not premultiplied) otherwise.
    static QByteArray encode(const QImage &picture)
    {
        const QImage pixels = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                : QImage::Format_RGB32);
        const quint32 header[4] = {kMagic, quint32(pixels.width()), quint32(pixels.height()),
                                   quint32(pixels.format())};
        QByteArray blob(reinterpret_cast<const char *>(header), sizeof header);
        for (int y = 0; y < pixels.height(); ++y)
            blob.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), rowBytes(pixels.width()));
        return blob;
    }

    // The picture a blob holds; a null image for anything that is not a whole blob of this
    // form (wrong mark or format, a size that does not match the header).
    static QImage decode(const QByteArray &blob)
    {
        quint32 header[4] = {};
        if (blob.size() < qsizetype(sizeof header))
            return QImage();
        std::memcpy(header, blob.constData(), sizeof header);
        const auto format = QImage::Format(header[3]);
        if (header[0] != kMagic || header[1] < 1 || header[1] > kMaxSide || header[2] < 1 || header[2] > kMaxSide
            || (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32))
            return QImage();
        const int width = int(header[1]), height = int(header[2]);
        if (blob.size() != qsizetype(sizeof header) + qsizetype(rowBytes(width)) * height)
            return QImage();
        QImage picture(width, height, format);
        if (picture.isNull())
            return QImage();
        const char *row = blob.constData() + sizeof header;
        for (int y = 0; y < height; ++y, row += rowBytes(width))
            std::memcpy(picture.scanLine(y), row, rowBytes(width));
        return picture;
    }

private:
    static constexpr quint32 kMagic = 0x31585056; // "VPX1" on a little-endian machine
    static constexpr quint32 kMaxSide = 4096;

    static size_t rowBytes(int width) { return size_t(width) * 4; }
};
