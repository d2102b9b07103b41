/*
 * Paints a round badge with a letter built of small squares, from coordinates in a 40-unit square
 * mapped onto the caller's box.
 */
#include "tools/artwork/BadgeArt.h"

#include "tools/artwork/ArtColours.h"

#include <QPainter>

using namespace ArtColours;

void BadgeArt::draw(QPainter &painter, const QRectF &box)
{
    painter.save();
    painter.translate(box.topLeft());
    // Width and height scale separately: a 34 x 34 box gives 0.85 both ways, while one that isn't
    // square turns the disc into an ellipse.
    painter.scale(box.width() / 40.0, box.height() / 40.0);
    painter.setPen(QPen(kPaper, 2));
    painter.setBrush(kBrightTeal);
    painter.drawEllipse(QRectF(1, 1, 38, 38));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPanel);
    painter.drawEllipse(QRectF(5, 5, 30, 30));
    // A "V" of 4 x 4 squares on a 5-pixel pitch, like the editor's enlarged cells.
    static const QPoint kCells[] = {{0, 0}, {4, 0}, {0, 1}, {4, 1}, {1, 2}, {3, 2}, {1, 3}, {3, 3}, {2, 4}};
    painter.setBrush(kPaper);
    for (const QPoint &cell : kCells)
        painter.drawRect(QRectF(8.5 + cell.x() * 5, 8.5 + cell.y() * 5, 4, 4));
    painter.restore();
}
