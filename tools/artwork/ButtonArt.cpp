/*
 * Builds picture strips that hold a button's states side by side in one image. The two public
 * methods fix the frame size and hand it to strip, which has drawFrame paint frame after frame
 * from the matching row of kLooks. Arrows, where wanted, go on last, over fill and border.
 */
#include "tools/artwork/ButtonArt.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kFrames = 5;

struct FrameLook {
    QColor fill;
    QColor light; // bottom and right border (and top and left unless pressed)
    bool pressed;
};

const FrameLook kLooks[kFrames] = {
    {{37, 73, 73}, {88, 150, 156}, false},   // normal
    {{62, 124, 132}, {126, 186, 192}, true}, // pressed
    {{0, 74, 74}, {44, 104, 104}, false},    // disabled
    {{0, 174, 174}, {190, 240, 240}, false}, // focused
    {{37, 73, 73}, {88, 150, 156}, false},   // spare
};

} // namespace

QImage ButtonArt::plainStrip()
{
    return strip(93, 19, Arrow::None);
}

QImage ButtonArt::arrowStrip(Arrow arrow)
{
    return strip(19, 25, arrow);
}

QImage ButtonArt::strip(int frameWidth, int frameHeight, Arrow arrow)
{
    // Left unfilled here, because drawFrame's fillRect covers the whole frame area. Five frames of
    // 93 make a strip 465 wide.
    QImage image(frameWidth * kFrames, frameHeight, QImage::Format_RGB32);
    for (int frame = 0; frame < kFrames; ++frame)
        drawFrame(image, frame, frameWidth, arrow);
    return image;
}

void ButtonArt::drawFrame(QImage &strip, int frame, int frameWidth, Arrow arrow)
{
    const FrameLook &look = kLooks[frame];
    const QRect area(frame * frameWidth, 0, frameWidth, strip.height());
    QPainter painter(&strip);
    painter.fillRect(area, look.fill);
    painter.setPen(look.light);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    if (look.pressed) {
        painter.setPen(Qt::black);
        painter.drawLine(area.topLeft(), area.topRight());
        painter.drawLine(area.topLeft(), area.bottomLeft());
    }
    // drawArrow opens a second painter on the same image, and a QImage takes one active painter at
    // a time, so this one has to end first.
    painter.end();
    drawArrow(strip, area, arrow);
}

void ButtonArt::drawArrow(QImage &strip, const QRect &frameRect, Arrow arrow)
{
    if (arrow == Arrow::None)
        return;
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal cx = frameRect.center().x() + 0.5;
    const qreal top = frameRect.top() + 6.5;
    // The sign puts the chevron's ends below the tip for Up and above it for Down. In a frame 25
    // high, Up has tips at 6.5 and 12.5 with ends 5 lower, Down has tips at 17.5 and 11.5 with
    // ends 5 higher.
    const qreal sign = arrow == Arrow::Up ? 1.0 : -1.0;
    // Two chevrons, 6 pixels apart, pointing up or down.
    for (int chevron = 0; chevron < 2; ++chevron) {
        const qreal tip = arrow == Arrow::Up ? top + chevron * 6 : frameRect.bottom() - 6.5 - chevron * 6;
        QPainterPath path;
        path.moveTo(cx - 5, tip + sign * 5);
        path.lineTo(cx, tip);
        path.lineTo(cx + 5, tip + sign * 5);
        painter.drawPath(path);
    }
}
