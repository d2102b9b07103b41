#include "editor/import/WebpDecoder.h"

#include "editor/photo/PageBuffer.h"

#include <webp/decode.h>

namespace {

// Rows the decoder keeps at full width besides the picture: a macroblock row of the lossy
// format and the rescaler's input, in 32-bit pixels, with room to spare.
constexpr qint64 kWorkingRows = 64;
constexpr qint64 kBytesPerPixel = 4;

const uint8_t *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const uint8_t *>(data.constData());
}

} // namespace

WebpDecoder::WebpDecoder(const PageBuffer &file)
    : m_file(file)
{
}

bool WebpDecoder::isWebp(const QByteArray &head)
{
    return head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP";
}

bool WebpDecoder::readHeader()
{
    if (!m_file.fill())
        return false;
    const QByteArray &data = m_file.bytes();
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytesOf(data), size_t(data.size()), &features) != VP8_STATUS_OK || features.has_animation)
        return false;
    m_size = QSize(features.width, features.height);
    m_alpha = features.has_alpha;
    return !m_size.isEmpty();
}

qint64 WebpDecoder::decodeBytes(QSize target) const
{
    const QSize out = target.isValid() ? target : m_size;
    return (qint64(out.width()) * out.height() + qint64(m_size.width()) * kWorkingRows) * kBytesPerPixel;
}

QImage WebpDecoder::decode(QSize target) const
{
    const QSize out = target.isValid() ? target : m_size;
    QImage image(out, m_alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return QImage();
    config.options.use_threads = 1;
    if (out != m_size) {
        config.options.use_scaling = 1;
        config.options.scaled_width = out.width();
        config.options.scaled_height = out.height();
    }
    // Premultiplied BGRA is how a 32-bit QImage lies in memory on a little-endian machine;
    // without alpha the channel comes out opaque.
    config.output.colorspace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_bgrA : MODE_Argb;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = int(image.bytesPerLine());
    config.output.u.RGBA.size = size_t(image.sizeInBytes());
    const QByteArray &data = m_file.bytes();
    const bool decoded = WebPDecode(bytesOf(data), size_t(data.size()), &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    return decoded ? image : QImage();
}
