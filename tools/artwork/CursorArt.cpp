/*
 * Draws three 32 x 32 cursor pictures from fixed coordinates, each on its own canvas that is
 * returned through withAlpha.
 */
#include "tools/artwork/CursorArt.h"

#include "tools/artwork/ArtCanvas.h"
#include "tools/artwork/ArtColours.h"

using namespace ArtColours;

namespace {

QPen outline(qreal width)
{
    return QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

QImage CursorArt::pen()
{
    ArtCanvas canvas(32, 32);
    QPainter &p = canvas.painter();
    p.setPen(outline(1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{2, 29}, {4, 21}, {21, 4}, {27, 10}, {10, 27}}));
    p.setBrush(kBrightTeal);
    p.drawPolygon(QPolygonF({{21, 4}, {24, 1}, {30, 7}, {27, 10}}));
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({{2, 29}, {3, 25}, {6, 28}}));
    return canvas.withAlpha();
}

QImage CursorArt::eraser()
{
    ArtCanvas canvas(32, 32);
    QPainter &p = canvas.painter();
    p.setPen(outline(1.2));
    p.setBrush(QColor(236, 120, 150));
    p.drawPolygon(QPolygonF({{3, 20}, {17, 6}, {27, 14}, {13, 28}}));
    p.setBrush(Qt::white);
    // The white part's corners (8, 15) and (18, 23) lie exactly on the long edges of the pink
    // block, so the two outlines coincide.
    p.drawPolygon(QPolygonF({{3, 20}, {8, 15}, {18, 23}, {13, 28}}));
    return canvas.withAlpha();
}

QImage CursorArt::clip()
{
    ArtCanvas canvas(32, 32);
    QPainter &p = canvas.painter();
    // The same lines are drawn twice, wide black first and narrow white on top, which leaves a
    // dark rim of (3.2 - 1.4) / 2 = 0.9 on either side. In the other order the black would hide
    // the white.
    for (const QPen &pen : {outline(3.2), QPen(Qt::white, 1.4, Qt::SolidLine, Qt::SquareCap)}) {
        p.setPen(pen);
        p.drawPolyline(QPolygonF({{1.5, 10}, {1.5, 1.5}, {10, 1.5}}));
        p.drawLine(QPointF(20, 12), QPointF(20, 28));
        p.drawLine(QPointF(12, 20), QPointF(28, 20));
    }
    return canvas.withAlpha();
}
