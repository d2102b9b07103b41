/*
 * Draws the decorative and small functional pictures of a window: a tall side panel with a
 * handset, a selection frame, colour swatches, grooves, lamps, arrows and chain links. Softer
 * shapes go through ArtCanvas, which hands them back either keyed or on a teal ground. Pictures
 * made of straight pixel lines are painted directly into an RGB32 image that is filled first. The
 * methods stand alone, except that decoration calls drawHandset between the name plate and the
 * signal waves.
 */
#include "tools/artwork/WindowArt.h"

#include "tools/artwork/ArtCanvas.h"
#include "tools/artwork/ArtColours.h"
#include "tools/artwork/BadgeArt.h"

#include <QPainterPath>

using namespace ArtColours;

namespace {

// The preview's place inside the decoration (window (40, 200) less the bitmap's (0, 28)).
const QRectF kPreview(40, 172, 72, 28);

QFont artFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

// The shell, display and keys are centred on x = 76, which is also the middle of kPreview (40 to
// 112). Only the display follows kPreview when it changes; the other coordinates must be moved by
// hand.
void WindowArt::drawHandset(QPainter &p)
{
    const QRectF body(22, 104, 108, 236);
    p.setPen(QPen(kInk, 2));
    // Both end points have the same y, so the shading runs purely from left to right, lightest in
    // the middle.
    QLinearGradient shell(body.topLeft(), body.topRight());
    shell.setColorAt(0, QColor(58, 70, 74));
    shell.setColorAt(0.5, QColor(92, 108, 112));
    shell.setColorAt(1, QColor(50, 60, 64));
    p.setBrush(shell);
    p.drawRoundedRect(body, 18, 18);
    // Antenna, speaker and display.
    p.drawRoundedRect(QRectF(102, 78, 10, 30), 4, 4);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(60, 118, 32, 5), 2, 2);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(110, 128, 120));
    // Works out as a surround from (32, 158) to (120, 212), with the screen below reaching 2 units
    // beyond kPreview on all sides.
    p.drawRoundedRect(kPreview.adjusted(-8, -14, 8, 12), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(kHandsetScreen);
    p.drawRect(kPreview.adjusted(-2, -2, 2, 2));
    // Keys: two soft keys and a 3 x 4 pad.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(200, 214, 214));
    p.drawRoundedRect(QRectF(36, 218, 28, 10), 4, 4);
    p.drawRoundedRect(QRectF(88, 218, 28, 10), 4, 4);
    p.setBrush(kBrightTeal);
    p.drawEllipse(QRectF(66, 214, 20, 16));
    p.setBrush(QColor(200, 214, 214));
    // Columns start at 38, 65 and 92 and rows at 240, 262, 284 and 306, so the last key ends at
    // (114, 320), inside the body.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col)
            p.drawRoundedRect(QRectF(38 + col * 27, 240 + row * 22, 22, 14), 6, 6);
    }
}

QImage WindowArt::decoration()
{
    ArtCanvas canvas(158, 499);
    QPainter &p = canvas.painter();
    // Name plate.
    p.setPen(QPen(kBrightTeal, 1.5));
    p.setBrush(kPanel);
    p.drawRoundedRect(QRectF(6, 8, 146, 56), 9, 9);
    BadgeArt::draw(p, QRectF(12, 16, 40, 40));
    p.setPen(kPaper);
    p.setFont(artFont(19, true));
    p.drawText(QRectF(56, 14, 94, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vantiro"));
    p.setPen(kLight);
    p.setFont(artFont(10, false));
    p.drawText(QRectF(57, 38, 94, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Logo Converter"));
    drawHandset(p);
    // Signal waves above the antenna.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kLight, 2, Qt::SolidLine, Qt::RoundCap));
    for (int wave = 0; wave < 3; ++wave) {
        const qreal r = 8 + wave * 6;
        // The arcs are centred on (107, 80), in line with the middle of the antenna (102 to 112),
        // and run from 30 to 90 degrees with radii 8, 14 and 20.
        p.drawArc(QRectF(107 - r, 80 - r, 2 * r, 2 * r), 30 * 16, 60 * 16);
    }
    return canvas.keyed(kYellowKey, kTeal);
}

QImage WindowArt::clipFrame(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kWhiteKey);
    // Antialiasing stays off, so no pixel becomes a blend of a line and the key colour behind it.
    QPainter p(&image);
    p.setPen(Qt::black);
    // A one-pixel pen covers one pixel more than the size given. At width 10 the black frame spans
    // 0 to 9 and the inner one 1 to 8.
    p.drawRect(0, 0, width - 1, height - 1);
    p.setPen(QColor(0, 220, 220));
    p.drawRect(1, 1, width - 3, height - 3);
    return image;
}

QImage WindowArt::swatch(const QColor &colour)
{
    QImage image(14, 14, QImage::Format_RGB32);
    image.fill(kTeal);
    QPainter p(&image);
    // A black swatch gets a light frame to set it off. The test is for exact black; a nearly black
    // colour keeps the ink frame.
    p.setPen(colour == Qt::black ? kLight : kInk);
    p.setBrush(colour);
    p.drawRect(1, 1, 11, 11);
    return image;
}

QImage WindowArt::separator(Axis axis, int length)
{
    const bool horizontal = axis == Axis::Horizontal;
    QImage image(horizontal ? length : 4, horizontal ? 4 : length, QImage::Format_RGB32);
    image.fill(kTeal);
    QPainter p(&image);
    // An etched groove: a dark line above (left of) a light one.
    p.setPen(kPanel);
    // QLine includes both end points, hence length - 1. The two lines take pixels 1 and 2 of the 4
    // across, leaving one of ground on either side.
    p.drawLine(horizontal ? QLine(0, 1, length - 1, 1) : QLine(1, 0, 1, length - 1));
    p.setPen(kLight);
    p.drawLine(horizontal ? QLine(0, 2, length - 1, 2) : QLine(2, 0, 2, length - 1));
    return image;
}

QImage WindowArt::indicator(bool active)
{
    ArtCanvas canvas(12, 12);
    QPainter &p = canvas.painter();
    // The bright spot sits up and left of the lamp's centre (6, 6), which makes it look round.
    // Beyond the radius of 6 the outer colour simply continues.
    QRadialGradient glow(QPointF(4.5, 4.5), 6);
    glow.setColorAt(0, active ? QColor(230, 255, 190) : QColor(120, 140, 140));
    glow.setColorAt(1, active ? QColor(60, 200, 40) : QColor(40, 64, 66));
    p.setPen(QPen(kInk, 1));
    p.setBrush(glow);
    p.drawEllipse(QRectF(1, 1, 10, 10));
    return canvas.onGround(kTeal);
}

QImage WindowArt::stretchArrow(Axis axis)
{
    const bool horizontal = axis == Axis::Horizontal;
    ArtCanvas canvas(horizontal ? 22 : 13, horizontal ? 13 : 22);
    QPainter &p = canvas.painter();
    if (!horizontal) {
        // Lets one path serve both axes: (x, y) lands on (13 - y, x), so the tips (1, 6.5) and
        // (21, 6.5) move to (6.5, 1) and (6.5, 21). Without the shift the turned arrow would lie
        // left of the canvas.
        p.translate(13, 0);
        p.rotate(90);
    }
    // A double-headed arrow along the long side.
    QPainterPath arrow;
    arrow.moveTo(1, 6.5);
    arrow.lineTo(7, 1);
    arrow.lineTo(7, 4.5);
    arrow.lineTo(15, 4.5);
    arrow.lineTo(15, 1);
    arrow.lineTo(21, 6.5);
    arrow.lineTo(15, 12);
    arrow.lineTo(15, 8.5);
    arrow.lineTo(7, 8.5);
    arrow.lineTo(7, 12);
    arrow.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(arrow);
    return canvas.onGround(kTeal);
}

QImage WindowArt::link(bool closed)
{
    ArtCanvas canvas(16, 32);
    QPainter &p = canvas.painter();
    // Closed: two links hooked into each other. Open: the links apart, a gap between them.
    const QRectF upper = closed ? QRectF(4, 2, 8, 16) : QRectF(4, 1.5, 8, 12);
    // Closed links overlap between y = 14 and 18; open ones have 5 units between 13.5 and 18.5.
    const QRectF lower = closed ? QRectF(4, 14, 8, 16) : QRectF(4, 18.5, 8, 12);
    p.setBrush(Qt::NoBrush);
    // Both links get their dark stroke before either gets the light one. Finishing one link at a
    // time would draw the second's dark edge across the first.
    for (const QPen &pen : {QPen(kInk, 4.5), QPen(kPaper, 2.5)}) {
        p.setPen(pen);
        p.drawRoundedRect(upper, 4, 4);
        p.drawRoundedRect(lower, 4, 4);
    }
    return canvas.onGround(kTeal);
}

QImage WindowArt::linkBracket()
{
    ArtCanvas canvas(8, 60);
    QPainter &p = canvas.painter();
    p.setPen(QPen(kPaper, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // An open path is still filled as if closed, so the bracket needs an empty brush to remain a
    // line.
    p.setBrush(Qt::NoBrush);
    QPainterPath bracket;
    bracket.moveTo(1, 2);
    bracket.lineTo(5, 2);
    bracket.lineTo(5, 58);
    bracket.lineTo(1, 58);
    p.drawPath(bracket);
    return canvas.onGround(kTeal);
}
