/*
 * Draws a dotted outline and restores the painter's state afterwards.
 */
#include "widgets/FocusRectangle.h"

#include <QPainter>
#include <QPen>
#include <QRect>

void FocusRectangle::draw(QPainter &painter, const QRect &rect, const QColor &colour)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    painter.save();
    QPen dotted(colour, 1);
    dotted.setDashPattern({1, 1});
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The outline covers one pixel more than rect's width and height, so callers allow for that.
    painter.drawRect(rect);
    painter.restore();
}
