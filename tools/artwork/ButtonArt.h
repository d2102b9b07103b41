#pragma once

#include <QImage>

// The picture button strips: five frames side by side in the order normal, pressed,
// disabled, focused and spare (a copy of normal). Each frame is a flat fill with a
// one-pixel border; the pressed frame has a black edge at its top and left.
class ButtonArt
{
public:
    enum class Arrow { None, Up, Down };

    // Strip 184: frames of 93 x 19.
    static QImage plainStrip();
    // Strips 231 and 232: frames of 19 x 25 with a white double arrow.
    static QImage arrowStrip(Arrow arrow);

private:
    static QImage strip(int frameWidth, int frameHeight, Arrow arrow);
    static void drawFrame(QImage &strip, int frame, int frameWidth, Arrow arrow);
    static void drawArrow(QImage &strip, const QRect &frameRect, Arrow arrow);
};
