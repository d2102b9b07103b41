#pragma once

#include <QSize>
#include <QtGlobal>

#include <vector>

// A picture in memory on Qt Core alone: rows of 8-bit grey samples or of 32-bit 0xFFRRGGBB
// pixels (the layout of QImage's Format_Grayscale8 and Format_RGB32), each row starting on a
// 4-byte boundary. The decoders write into it and the scaler and the conversion of photos
// read it; the editor wraps it into an image without copying it.
class PixelBuffer
{
public:
    enum class Format { Grey, Rgb };

    PixelBuffer() = default;
    // A buffer of size, its samples zero; null when size is empty or its memory cannot be had.
    PixelBuffer(QSize size, Format format);

    bool isNull() const { return m_bytes.empty(); }
    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    Format format() const { return m_format; }
    qsizetype bytesPerLine() const { return m_bytesPerLine; }
    uchar *bits() { return m_bytes.data(); }
    const uchar *bits() const { return m_bytes.data(); }

    // The pixels of row y of an Rgb buffer.
    const quint32 *rgbRow(int y) const;
    quint32 *rgbRow(int y);
    // The same picture as Rgb pixels: a grey sample g becomes 0xFFgggggg.
    PixelBuffer toRgb() const;

    // The system's 0x00BBGGRR colour of a 0xAARRGGBB pixel, as the conversion samples it.
    static quint32 colourOf(quint32 pixel);

private:
    QSize m_size{0, 0}; // a null buffer is 0 x 0, as a null image of the platform is
    Format m_format = Format::Rgb;
    qsizetype m_bytesPerLine = 0;
    std::vector<uchar> m_bytes;
};
