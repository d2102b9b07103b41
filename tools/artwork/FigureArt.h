#pragma once

#include <QImage>

class QPainter;

// The cartoon figures of the message box, on yellow (transparent) ground: 79 x 106 for the
// smiling, sad and startled figures, 74 x 106 for the one bent into a question mark.
class FigureArt
{
public:
    static QImage smiling();
    static QImage sad();
    static QImage startled();
    static QImage question();

private:
    enum class Arms { Up, Down, ToHead };
    static void drawBody(QPainter &painter, const QColor &shirt, Arms arms);
    static void drawHead(QPainter &painter, const QPointF &centre, qreal radius);
    static void drawEyes(QPainter &painter, const QPointF &centre, qreal size);
};
