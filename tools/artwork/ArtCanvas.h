#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

// A transparent drawing surface for one picture, drawn with anti-aliasing and then
// flattened for the consumer: either kept with its alpha (icons, cursors, toolbars), or made
// opaque for transparent-colour drawing, where every pixel that is mostly uncovered becomes
// the key colour and every covered pixel is blended onto the colour it will stand on.
class ArtCanvas
{
public:
    ArtCanvas(int width, int height);

    // A painter with anti-aliasing on; valid until the canvas is flattened or destroyed.
    QPainter &painter() { return m_painter; }

    // The picture with its alpha channel.
    QImage withAlpha();
    // An opaque picture: uncovered pixels are key, the rest blended onto ground.
    QImage keyed(const QColor &key, const QColor &ground);
    // An opaque picture on a solid ground colour.
    QImage onGround(const QColor &ground);

private:
    void finish();

    QImage m_image;
    QPainter m_painter;
};
