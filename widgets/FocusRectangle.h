#pragma once

class QColor;
class QPainter;
class QRect;

// The dotted rectangle the platform draws inside a control that has the keyboard focus.
class FocusRectangle
{
public:
    // Draws it along the edge of rect, one pixel wide, every other pixel set; nothing when
    // rect is empty.
    static void draw(QPainter &painter, const QRect &rect, const QColor &colour);
};
