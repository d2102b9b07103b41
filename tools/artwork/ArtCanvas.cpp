/*
 * Holds one picture while it is painted, then turns it into the form its user needs. Each of the
 * flattening methods first ends the painter and then builds a new image from the untouched canvas,
 * so several forms can be taken from one drawing, but nothing more can be painted.
 */
#include "tools/artwork/ArtCanvas.h"

namespace {

// Pixels covered less than this (of 255) count as background when keyed.
constexpr int kCoverage = 110;

// The colour is already multiplied by its alpha, so only the ground is scaled: half-covered white
// (128, alpha 128) over 62 gives 128 + 62 * 127 / 255 = 158.
QRgb blend(QRgb premultiplied, const QColor &ground)
{
    const int a = qAlpha(premultiplied);
    const auto mix = [a](int colour, int under) { return colour + under * (255 - a) / 255; };
    return qRgb(mix(qRed(premultiplied), ground.red()), mix(qGreen(premultiplied), ground.green()),
                mix(qBlue(premultiplied), ground.blue()));
}

} // namespace

ArtCanvas::ArtCanvas(int width, int height)
    : m_image(width, height, QImage::Format_ARGB32_Premultiplied)
{
    m_image.fill(Qt::transparent);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

void ArtCanvas::finish()
{
    if (m_painter.isActive())
        m_painter.end();
}

QImage ArtCanvas::withAlpha()
{
    finish();
    return m_image.convertToFormat(QImage::Format_ARGB32);
}

QImage ArtCanvas::keyed(const QColor &key, const QColor &ground)
{
    finish();
    QImage out(m_image.size(), QImage::Format_RGB32);
    for (int y = 0; y < m_image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < m_image.width(); ++x)
        {
            // Coverage decides, not colour: alpha 109 becomes the key, 110 is kept. Flipping the
            // lowest blue bit turns a drawn 255,255,0 into 255,255,1.
            const QRgb drawn = blend(in[x], ground);
            // A drawn pixel never takes the key colour by accident.
            line[x] = qAlpha(in[x]) < kCoverage ? key.rgb() : (drawn == key.rgb() ? drawn ^ 1 : drawn);
        }
    }
    return out;
}

QImage ArtCanvas::onGround(const QColor &ground)
{
    finish();
    QImage out(m_image.size(), QImage::Format_RGB32);
    for (int y = 0; y < m_image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < m_image.width(); ++x)
            line[x] = blend(in[x], ground);
    }
    return out;
}
