/*
 * Draws small command pictures from coordinates on a 16 x 16 grid. Both single and strip make a
 * canvas, move the origin to where the glyph belongs and let draw paint it, one switch case per
 * picture or pair of pictures. The cases set their own pens and brushes and layer shapes from back
 * to front, sharing helpers for the page, the curved arrow and the short text. Nothing is scaled
 * here, so a larger picture means more room around the glyph and not a larger glyph.
 */
#include "tools/artwork/GlyphArt.h"

#include "tools/artwork/ArtCanvas.h"
#include "tools/artwork/ArtColours.h"

#include <QPainterPath>

using namespace ArtColours;

namespace {

const QColor kFolder(240, 196, 80);
const QColor kAccent(0, 140, 150);

QPen ink(qreal width = 1.0)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Expects the page to be drawn already and centres the text on its lower part. The size is in
// pixels, so it keeps to the grid whatever the device's resolution.
void drawCheckerText(QPainter &p, const QString &text)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kAccent);
    p.drawText(QRectF(0, 3, 16, 11), Qt::AlignCenter, text);
}

} // namespace

QImage GlyphArt::single(Glyph glyph, int width, int height)
{
    ArtCanvas canvas(width, height);
    QPainter &p = canvas.painter();
    // Centres the grid: a 26 x 16 picture shifts it by 5 across and 0 down. A size below 16 gives
    // a negative shift and crops the glyph on both sides.
    p.translate((width - 16) / 2.0, (height - 16) / 2.0);
    draw(p, glyph);
    return canvas.withAlpha();
}

QImage GlyphArt::strip(const QList<Glyph> &glyphs, int buttonWidth)
{
    ArtCanvas canvas(buttonWidth * glyphs.size(), 15);
    QPainter &p = canvas.painter();
    for (int index = 0; index < glyphs.size(); ++index) {
        p.save();
        // The strip is 15 high and the grid 16, so moving up by half a unit shares the loss
        // between top and bottom. With buttonWidth 24, the glyph at index 2 starts at 48 + 4 = 52.
        // The save and restore around it keep these shifts from adding up.
        p.translate(index * buttonWidth + (buttonWidth - 16) / 2.0, -0.5);
        draw(p, glyphs[index]);
        p.restore();
    }
    return canvas.withAlpha();
}

void GlyphArt::drawDocument(QPainter &p, const QColor &fold)
{
    QPainterPath page;
    // Coordinates end in .5 so that a one-unit pen covers whole pixels in an unshifted 16 x 16
    // picture: a line at 3.5 fills 3 to 4.
    page.moveTo(3.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13.5, 5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawPath(page);
    p.setBrush(fold);
    // The triangle's long side is the page's cut corner, from (10, 1.5) to (13.5, 5).
    p.drawPolygon(QPolygonF({{10, 1.5}, {10, 5}, {13.5, 5}}));
}

void GlyphArt::drawArrowGlyph(QPainter &p, bool redo)
{
    p.save();
    if (redo) {
        // Together these map x to 16 - x, so the arrow's point moves from 1 to 15. The shift has
        // to come before the flip; the other way round the glyph would land left of the grid.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath curve;
    curve.moveTo(4, 6);
    curve.cubicTo(9, 2, 15, 5, 13, 11);
    curve.lineTo(11.5, 13.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);
    p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);
    p.setPen(ink());
    p.setBrush(kAccent);
    // The head is painted after both strokes to cover the start of the curve at (4, 6).
    p.drawPolygon(QPolygonF({{1, 6}, {7, 1.5}, {7.5, 9.5}}));
    p.restore();
}

// Leaves its last pen and brush set on the painter. Each case therefore chooses its own before
// drawing, and callers that need the old state must save it.
void GlyphArt::draw(QPainter &p, Glyph glyph)
{
    switch (glyph) {
    case Glyph::Open:
        p.setPen(ink());
        // A factor of 115 divides the colour's brightness by 1.15, which sets the folder's back
        // apart from the front flap drawn over it.
        p.setBrush(kFolder.darker(115));
        p.drawRect(QRectF(1.5, 3.5, 12, 10));
        p.setBrush(kFolder);
        p.drawPolygon(QPolygonF({{1.5, 13.5}, {4.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}}));
        break;
    case Glyph::Save:
        p.setPen(ink());
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(kPanel);
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case Glyph::Load:
        drawDocument(p, kFolder);
        p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(8.5, 5), QPointF(8.5, 11.5));
        p.drawPolyline(QPolygonF({{5.5, 9}, {8.5, 12}, {11.5, 9}}));
        break;
    case Glyph::Exit:
        p.setPen(ink());
        p.setBrush(kFolder.darker(130));
        p.drawRect(QRectF(2.5, 1.5, 8, 13));
        p.setPen(QPen(QColor(200, 40, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(7, 8), QPointF(14.5, 8));
        p.drawPolyline(QPolygonF({{12, 5}, {15, 8}, {12, 11}}));
        break;
    case Glyph::Undo:
    case Glyph::Redo:
        drawArrowGlyph(p, glyph == Glyph::Redo);
        break;
    case Glyph::Clear:
        drawDocument(p, kPaper);
        p.setPen(QPen(QColor(200, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5, 6.5), QPointF(11.5, 12.5));
        p.drawLine(QPointF(11.5, 6.5), QPointF(5.5, 12.5));
        break;
    case Glyph::ClipImage:
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        // Alpha 90 of 255 makes the selected area about 35 percent opaque.
        p.setBrush(QColor(0, 174, 174, 90));
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.setPen(ink(1.5));
        p.drawLine(QPointF(1.5, 1), QPointF(1.5, 6));
        p.drawLine(QPointF(0, 3.5), QPointF(5, 3.5));
        break;
    case Glyph::Pen: {
        p.setPen(ink());
        p.setBrush(kFolder);
        // The three polygons meet edge to edge: the shaft shares (11, 3) and (13, 5) with the red
        // end, and (4, 14) and (2, 12) with the dark point.
        p.drawPolygon(QPolygonF({{4, 14}, {2, 12}, {11, 3}, {13, 5}}));
        p.setBrush(QColor(230, 120, 120));
        p.drawPolygon(QPolygonF({{11, 3}, {12.5, 1.5}, {14.5, 3.5}, {13, 5}}));
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({{4, 14}, {1, 15}, {2, 12}}));
        break;
    }
    case Glyph::Eraser:
        p.setPen(ink());
        p.setBrush(QColor(236, 120, 150));
        p.drawPolygon(QPolygonF({{1.5, 10}, {8, 3.5}, {14.5, 8}, {8, 14.5}}));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({{1.5, 10}, {4.5, 7}, {11.5, 11}, {8, 14.5}}));
        break;
    case Glyph::Invert:
        p.setPen(ink());
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kInk);
        // Covers the half below the diagonal from top right to bottom left, so the square shows
        // both colours.
        p.drawPolygon(QPolygonF({{14.5, 1.5}, {14.5, 14.5}, {1.5, 14.5}}));
        break;
    case Glyph::BinaryString:
        drawDocument(p, kPaper);
        drawCheckerText(p, QStringLiteral("01"));
        break;
    case Glyph::HexString:
        drawDocument(p, kPaper);
        drawCheckerText(p, QStringLiteral("A3"));
        break;
    case Glyph::Line:
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
        break;
    case Glyph::BucketFill:
        p.setPen(ink());
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({{2, 7}, {7, 2}, {13, 8}, {8, 13}}));
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(11.5, 10, 3.5, 5));
        break;
    case Glyph::RectangleSolid:
    case Glyph::RectangleHollow:
        p.setPen(ink(1.5));
        // Both branches are wrapped in QBrush because a conditional needs one common type. Without
        // a brush the inside stays unpainted and the hollow shape is see-through.
        p.setBrush(glyph == Glyph::RectangleSolid ? QBrush(kAccent) : QBrush(Qt::NoBrush));
        p.drawRect(QRectF(2, 4, 12, 9));
        break;
    case Glyph::EllipseSolid:
    case Glyph::EllipseHollow:
        p.setPen(ink(1.5));
        p.setBrush(glyph == Glyph::EllipseSolid ? QBrush(kAccent) : QBrush(Qt::NoBrush));
        p.drawEllipse(QRectF(1.5, 3.5, 13, 10));
        break;
    case Glyph::About: {
        p.setPen(ink());
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(kPaper, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 7.5), QPointF(8, 11.5));
        // With the round cap and a pen of 2, a single point becomes the dot of the "i".
        p.drawPoint(QPointF(8, 4.5));
        break;
    }
    case Glyph::Preview:
        p.setPen(ink());
        p.setBrush(QColor(58, 70, 74));
        p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kHandsetScreen);
        p.drawRect(QRectF(2, 4, 12, 8));
        p.setBrush(kInk);
        // Cells of 2 units step 2 across while alternating between rows 6 and 8, so neighbours
        // touch just at their corners.
        for (const QPointF &cell : {QPointF(4, 6), QPointF(6, 8), QPointF(8, 6), QPointF(10, 8)})
            p.drawRect(QRectF(cell, QSizeF(2, 2)));
        break;
    }
}
