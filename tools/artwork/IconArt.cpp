/*
 * Draws three program icons on a common 48-unit grid. Each method makes a square canvas of the
 * requested size, calls scaleTo so that the later coordinates are grid units, lays down the
 * rounded tile with drawTile and paints its own motif on top.
 */
#include "tools/artwork/IconArt.h"

#include "tools/artwork/ArtCanvas.h"
#include "tools/artwork/ArtColours.h"
#include "tools/artwork/BadgeArt.h"

#include <QPainterPath>
#include <QtMath>

using namespace ArtColours;

namespace {

void drawTile(QPainter &p, const QColor &fill)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
}

// Affects only what is drawn afterwards, so it has to come before the tile. Pen widths scale too:
// at size 16 the factor is 1/3 and the tile's outline of 1.5 becomes 0.5.
void scaleTo(QPainter &p, int size)
{
    p.scale(size / 48.0, size / 48.0);
}

} // namespace

QImage IconArt::converter(int size)
{
    ArtCanvas canvas(size, size);
    QPainter &p = canvas.painter();
    scaleTo(p, size);
    drawTile(p, kTeal);
    BadgeArt::draw(p, QRectF(7, 7, 34, 34));
    return canvas.withAlpha();
}

QImage IconArt::wizard(int size)
{
    ArtCanvas canvas(size, size);
    QPainter &p = canvas.painter();
    scaleTo(p, size);
    drawTile(p, kPanel);
    // A gear of eight teeth.
    QPainterPath gear;
    const QPointF centre(20, 28);
    // Sixteen points 22.5 degrees apart alternate between radius 14 and 10.5, which gives eight
    // peaks.
    for (int tooth = 0; tooth < 16; ++tooth) {
        const qreal angle = tooth * M_PI / 8;
        const qreal radius = tooth % 2 == 0 ? 14 : 10.5;
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        tooth == 0 ? gear.moveTo(point) : gear.lineTo(point);
    }
    gear.closeSubpath();
    // QPainterPath fills by the odd-even rule by default, so an ellipse inside the outline becomes
    // a hole that shows the tile.
    gear.addEllipse(centre, 4.5, 4.5);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(gear);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBrightTeal, 3, Qt::SolidLine, Qt::RoundCap));
    for (int wave = 0; wave < 3; ++wave) {
        const qreal r = 6 + wave * 6;
        // The arcs share the centre (36, 14) with radii 6, 12 and 18, and run from 100 to 170
        // degrees, towards the upper left.
        p.drawArc(QRectF(36 - r, 14 - r, 2 * r, 2 * r), 100 * 16, 70 * 16);
    }
    return canvas.withAlpha();
}

QImage IconArt::preview(int size)
{
    ArtCanvas canvas(size, size);
    QPainter &p = canvas.painter();
    scaleTo(p, size);
    drawTile(p, QColor(58, 70, 74));
    p.setPen(Qt::NoPen);
    p.setBrush(kHandsetScreen);
    p.drawRect(QRectF(7, 14, 34, 20));
    p.setBrush(kInk);
    // A small "V" of cells on the display.
    for (const QPoint &cell : {QPoint(0, 0), QPoint(4, 0), QPoint(1, 1), QPoint(3, 1), QPoint(2, 2)})
        p.drawRect(QRectF(14 + cell.x() * 4, 17 + cell.y() * 4, 3.5, 3.5));
    return canvas.withAlpha();
}
