#pragma once

#include <QImage>
#include <QSize>

class PageBuffer;

// Decodes a still WebP file with libwebp straight to the reduced size a picture is kept
// at: the library resamples each row as it decodes, so the picture never exists at full
// size in memory.
class WebpDecoder
{
public:
    // file holds the whole file (it is read by readHeader()) and outlives the decoder.
    explicit WebpDecoder(const PageBuffer &file);

    // True when head begins as a WebP file does.
    static bool isWebp(const QByteArray &head);

    // Reads the header; false when this is not a still picture the decoder takes (an
    // animation among them).
    bool readHeader();
    QSize size() const { return m_size; }
    // The memory decoding to target needs, in bytes.
    qint64 decodeBytes(QSize target) const;
    // The picture at target (its own size when target is invalid): Format_RGB32, or
    // Format_ARGB32_Premultiplied when it has transparent parts; null when it cannot be
    // decoded.
    QImage decode(QSize target) const;

private:
    const PageBuffer &m_file;
    QSize m_size;
    bool m_alpha = false;
};
