#pragma once

#include <QImage>

// The pictures of the main window: the decoration beside the canvas, the clip frames, the
// pen colour swatches, separators, slider indicators, stretch arrows and the proportional
// link. Pictures that stand on the window are drawn on its teal.
class WindowArt
{
public:
    enum class Axis { Horizontal, Vertical };

    // Bitmap 144 (158 x 499, yellow transparent): name plate and a handset whose display
    // frames the actual-size preview at (40, 172) of the bitmap.
    static QImage decoration();
    // Bitmaps 174 and 175 (white transparent): the frame of the area a click clips.
    static QImage clipFrame(int width, int height);
    static QImage swatch(const QColor &colour);
    static QImage separator(Axis axis, int length);
    static QImage indicator(bool active);
    static QImage stretchArrow(Axis axis);
    static QImage link(bool closed);
    static QImage linkBracket();

private:
    static void drawHandset(class QPainter &painter);
};
