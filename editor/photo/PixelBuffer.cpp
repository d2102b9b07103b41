/*
 * Allocates zeroed pixel storage with padded rows and converts between pixel forms. Rows are found
 * through m_bytesPerLine, so padding is skipped rather than read as pixels.
 */
#include "editor/photo/PixelBuffer.h"

#include <algorithm>
#include <new>

namespace {

constexpr qsizetype kRowAlignment = 4;
constexpr quint32 kOpaque = 0xFF000000;

qsizetype alignedRow(int width, PixelBuffer::Format format)
{
    const qsizetype bytes = qsizetype(width) * (format == PixelBuffer::Format::Grey ? 1 : 4);
    // Rounds up to the next multiple of 4: a grey row of 231 samples takes 232 bytes.
    return (bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

} // namespace

PixelBuffer::PixelBuffer(QSize size, Format format)
    : m_format(format)
{
    if (size.isEmpty())
        return;
    const qsizetype bytesPerLine = alignedRow(size.width(), format);
    try {
        m_bytes.assign(size_t(bytesPerLine) * size_t(size.height()), 0);
    } catch (const std::bad_alloc &) {
        // Null, as the platform's image is when its memory cannot be had: the decoders then
        // give nothing, which their callers report, instead of ending the program.
        return;
    }
    // Set only once the memory is there, so a failed buffer stays 0 x 0.
    m_size = size;
    m_bytesPerLine = bytesPerLine;
}

const quint32 *PixelBuffer::rgbRow(int y) const
{
    Q_ASSERT(m_format == Format::Rgb);
    return reinterpret_cast<const quint32 *>(bits() + y * m_bytesPerLine);
}

quint32 *PixelBuffer::rgbRow(int y)
{
    Q_ASSERT(m_format == Format::Rgb);
    return reinterpret_cast<quint32 *>(bits() + y * m_bytesPerLine);
}

PixelBuffer PixelBuffer::toRgb() const
{
    if (m_format == Format::Rgb)
        return *this;
    PixelBuffer rgb(m_size, Format::Rgb);
    for (int y = 0; y < height(); ++y) {
        const uchar *grey = bits() + y * m_bytesPerLine;
        // The multiplication repeats the grey in all three colour bytes: 0x80 becomes 0xFF808080.
        std::transform(grey, grey + width(), rgb.rgbRow(y), [](uchar g) { return kOpaque | g * 0x010101u; });
    }
    return rgb;
}

quint32 PixelBuffer::colourOf(quint32 pixel)
{
    // Swaps red and blue and drops alpha: 0xFF112233 becomes 0x00332211.
    return (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
}
