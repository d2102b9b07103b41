/*
 * Draws four cartoon figures from curves and ellipses at fixed coordinates. Three share a build on
 * a 79-wide canvas: drawBody lays down legs, shirt and arms, drawHead sets the head above them,
 * and the figure's own method adds the face, two of them with drawEyes. The fourth has a narrower
 * canvas and its own body, and borrows only drawHead. Painting order stands in for depth, so later
 * shapes cover earlier ones, and finish turns the completed canvas into the returned image.
 */
#include "tools/artwork/FigureArt.h"

#include "tools/artwork/ArtCanvas.h"
#include "tools/artwork/ArtColours.h"

#include <QPainterPath>

using namespace ArtColours;

namespace {

constexpr int kWidth = 79;
constexpr int kQuestionWidth = 74;
constexpr int kHeight = 106;
const QPointF kHead(39.5, 25);
constexpr qreal kHeadRadius = 19;

QPen outline(qreal width = 2.0)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage finish(ArtCanvas &canvas)
{
    return canvas.keyed(kYellowKey, kTeal);
}

} // namespace

void FigureArt::drawHead(QPainter &painter, const QPointF &centre, qreal radius)
{
    painter.setPen(outline());
    painter.setBrush(kSkin);
    painter.drawEllipse(centre, radius, radius);
}

// Size is the half-width of an eye: 2.4 gives an ellipse 4.8 wide and 6.24 high. The spacing of 7
// to either side is fixed and doesn't follow the head's radius.
void FigureArt::drawEyes(QPainter &painter, const QPointF &centre, qreal size)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawEllipse(centre + QPointF(-7, -4), size, size * 1.3);
    painter.drawEllipse(centre + QPointF(7, -4), size, size * 1.3);
}

// Works in absolute canvas coordinates, mirrored about x = 39.5, so it suits only the 79-wide
// canvas. Callers draw the head afterwards.
void FigureArt::drawBody(QPainter &painter, const QColor &shirt, Arms arms)
{
    // Legs, then the shirt over them, then the arms.
    painter.setPen(outline());
    painter.setBrush(kPanel);
    painter.drawRoundedRect(QRectF(26, 80, 11, 22), 4, 4);
    painter.drawRoundedRect(QRectF(42, 80, 11, 22), 4, 4);
    painter.setBrush(shirt);
    QPainterPath body;
    body.moveTo(24, 50);
    body.quadTo(39.5, 42, 55, 50);
    body.lineTo(58, 84);
    body.quadTo(39.5, 88, 21, 84);
    body.closeSubpath();
    painter.drawPath(body);

    QPen arm(kInk, 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen sleeve(shirt, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPainterPath left, right;
    // Left and right x values add up to 79, as in 25 and 54 or 9 and 70. A changed pose needs both
    // sides edited to stay symmetrical.
    left.moveTo(25, 54);
    right.moveTo(54, 54);
    switch (arms) {
    case Arms::Up:
        left.quadTo(12, 50, 9, 34);
        right.quadTo(67, 50, 70, 34);
        break;
    case Arms::Down:
        left.quadTo(16, 66, 17, 78);
        right.quadTo(63, 66, 62, 78);
        break;
    case Arms::ToHead:
        left.quadTo(8, 48, 16, 30);
        right.quadTo(71, 48, 63, 30);
        break;
    }
    // The shirt brush is still set, and drawPath would fill the open arm curves with it.
    painter.setBrush(Qt::NoBrush);
    // The dark stroke of 6.5 goes under the shirt-coloured one of 4.0, leaving an outline 1.25
    // wide on both sides of the sleeve.
    for (const QPen &pen : {arm, sleeve}) {
        painter.setPen(pen);
        painter.drawPath(left);
        painter.drawPath(right);
    }
    painter.setPen(outline(1.5));
    painter.setBrush(kSkin);
    // The end of the arm curve is where the hand belongs, so hands follow the pose: Arms::Up puts
    // them at (9, 34) and (70, 34).
    painter.drawEllipse(left.currentPosition(), 4, 4);
    painter.drawEllipse(right.currentPosition(), 4, 4);
}

QImage FigureArt::smiling()
{
    ArtCanvas canvas(kWidth, kHeight);
    QPainter &p = canvas.painter();
    drawBody(p, kBrightTeal, Arms::Up);
    drawHead(p, kHead, kHeadRadius);
    drawEyes(p, kHead, 2.4);
    p.setPen(outline(2.2));
    p.setBrush(Qt::NoBrush);
    // QPainter counts angles in sixteenths of a degree, counter-clockwise from three o'clock. 200
    // to 340 degrees passes through 270, the bottom of the ellipse, and so curves up at the ends.
    p.drawArc(QRectF(kHead.x() - 10, kHead.y() - 6, 20, 16), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 170, 150));
    p.drawEllipse(kHead + QPointF(-12, 5), 3, 2);
    p.drawEllipse(kHead + QPointF(12, 5), 3, 2);
    return finish(canvas);
}

QImage FigureArt::sad()
{
    ArtCanvas canvas(kWidth, kHeight);
    QPainter &p = canvas.painter();
    drawBody(p, QColor(96, 118, 150), Arms::Down);
    drawHead(p, kHead, kHeadRadius);
    drawEyes(p, kHead + QPointF(0, 1), 2.2);
    p.setPen(outline(1.8));
    p.drawLine(kHead + QPointF(-11, -11), kHead + QPointF(-4, -8));
    p.drawLine(kHead + QPointF(11, -11), kHead + QPointF(4, -8));
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(2.2));
    // 30 to 150 degrees passes through 90, the top of the ellipse, which turns the mouth down.
    p.drawArc(QRectF(kHead.x() - 8, kHead.y() + 7, 16, 12), 30 * 16, 120 * 16);
    QPainterPath tear;
    const QPointF top = kHead + QPointF(-8, 1);
    tear.moveTo(top);
    tear.quadTo(top + QPointF(-4, 7), top + QPointF(0, 8));
    tear.quadTo(top + QPointF(4, 7), top);
    p.setPen(QPen(QColor(40, 110, 200), 1));
    p.setBrush(QColor(120, 190, 255));
    p.drawPath(tear);
    return finish(canvas);
}

QImage FigureArt::startled()
{
    ArtCanvas canvas(kWidth, kHeight);
    QPainter &p = canvas.painter();
    drawBody(p, QColor(236, 140, 40), Arms::ToHead);
    drawHead(p, kHead, kHeadRadius);
    p.setPen(outline(1.5));
    p.setBrush(kPaper);
    // Same eye positions as drawEyes, but with a white eyeball and a small pupil in place of the
    // solid ellipse.
    for (qreal dx : {-7.0, 7.0})
        p.drawEllipse(kHead + QPointF(dx, -4), 5, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (qreal dx : {-7.0, 7.0})
        p.drawEllipse(kHead + QPointF(dx, -4), 2, 2);
    p.setPen(outline(2));
    p.setBrush(QColor(120, 30, 30));
    p.drawEllipse(kHead + QPointF(0, 10), 4, 5);
    // Two strokes of alarm beside the head.
    p.setPen(QPen(kPaper, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(9, 11));
    p.drawLine(QPointF(75, 4), QPointF(70, 11));
    return finish(canvas);
}

QImage FigureArt::question()
{
    ArtCanvas canvas(kQuestionWidth, kHeight);
    QPainter &p = canvas.painter();
    // The body curls from the head into the hook of a question mark, the feet are its dot.
    QPainterPath hook;
    hook.moveTo(20, 40);
    hook.cubicTo(14, 12, 62, 6, 60, 34);
    hook.cubicTo(58, 52, 38, 52, 38, 72);
    // The wide ink stroke comes first and the green one over it, leaving a rim of (17 - 12.5) / 2
    // = 2.25.
    for (const auto &[colour, width] : {std::pair{kInk, 17.0}, std::pair{QColor(140, 200, 90), 12.5}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(hook);
    }
    p.setPen(outline());
    p.setBrush(kPanel);
    p.drawEllipse(QPointF(38, 93), 9, 9);
    // This is the point where the hook starts, so the head, drawn later, covers the stroke's round
    // end.
    const QPointF head(20, 40);
    drawHead(p, head, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Eyes are drawn here because drawEyes sets them 14 apart, for a head of radius 19; this one
    // of radius 14 has them 10 apart.
    p.drawEllipse(head + QPointF(-5, -2), 1.8, 2.4);
    p.drawEllipse(head + QPointF(5, -2), 1.8, 2.4);
    p.setPen(outline(1.8));
    p.setBrush(Qt::NoBrush);
    p.drawLine(head + QPointF(-4, 7), head + QPointF(4, 5));
    return finish(canvas);
}
