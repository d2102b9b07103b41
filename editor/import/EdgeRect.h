#pragma once

#include <QPoint>
#include <QRect>

// A rectangle given by its four edges in client pixels, as the window geometry is written:
// left and top belong to it, right and bottom are the first column and row past it.
struct EdgeRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return width() <= 0 || height() <= 0; }

    // True when left <= x < right and top <= y < bottom.
    bool contains(QPoint p) const
    {
        return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
    }

    // The same area as a QRect; empty when the edges cross.
    QRect toQRect() const { return QRect(left, top, width(), height()); }

    bool operator==(const EdgeRect &other) const = default;
};
