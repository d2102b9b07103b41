/*
 * Keeps the pixels of a drawing surface in a QImage and converts between the callers' 0x00BBGGRR
 * colours and QRgb on the way in and out. Single pixels are checked against the image bounds and
 * written directly, while areas, lines and pictures go through a short-lived QPainter. Later
 * drawing covers earlier drawing, so callers set the order.
 */
#include "editor/import/DrawingRaster.h"

#include "editor/photo/PixelBuffer.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

DrawingRaster::DrawingRaster(QSize size)
    : m_image(size, QImage::Format_RGB32)
{
    m_image.fill(Qt::black);
}

QRgb DrawingRaster::toRgb(quint32 colour)
{
    // Red sits in the low byte of colour: 0x00D7D2AA gives red AA, green D2 and blue D7. qRgb()
    // makes the result opaque.
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

quint32 DrawingRaster::fromRgb(QRgb rgb)
{
    return PixelBuffer::colourOf(rgb);
}

quint32 DrawingRaster::pixel(int x, int y) const
{
    if (!m_image.valid(x, y))
        return InvalidColour;
    return fromRgb(m_image.pixel(x, y));
}

void DrawingRaster::setPixel(int x, int y, quint32 colour)
{
    if (m_image.valid(x, y))
        m_image.setPixel(x, y, toRgb(colour));
}

void DrawingRaster::fill(const QRect &area, quint32 colour)
{
    const QRect clipped = area.intersected(m_image.rect());
    if (clipped.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.fillRect(clipped, QColor::fromRgb(toRgb(colour)));
}

void DrawingRaster::drawPolyline(const QList<QPoint> &points, quint32 colour, int penWidth)
{
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Square caps carry the open ends half a pen width past their points, and mitred joins keep
    // right-angled corners sharp.
    QPen pen(QColor::fromRgb(toRgb(colour)), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawPolyline(QPolygon(points));
}

void DrawingRaster::drawStretched(const QRect &target, const QImage &picture)
{
    if (target.isEmpty() || picture.isNull())
        return;
    const QImage scaled = picture.size() == target.size()
        ? picture
        : picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&m_image);
    painter.drawImage(target.topLeft(), scaled);
}

void DrawingRaster::drawTransparent(QPoint topLeft, const QImage &bitmap, quint32 transparentColour)
{
    // The alpha byte is masked off on both sides, so only red, green and blue decide which pixels
    // are left out.
    const QRgb transparent = toRgb(transparentColour) & RGB_MASK;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb source = bitmap.pixel(x, y);
            if ((source & RGB_MASK) != transparent)
                setPixel(topLeft.x() + x, topLeft.y() + y, fromRgb(source));
        }
    }
}
