#pragma once

#include <QRectF>

class QPainter;

// The product's badge: a bright teal disc with a white "V" made of handset pixels. Drawn at
// any size; used by the message box face, the window decoration and the program icon.
class BadgeArt
{
public:
    static void draw(QPainter &painter, const QRectF &box);
};
