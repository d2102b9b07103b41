#pragma once

#include <QImage>
#include <QList>

class QPainter;

// The small pictures of commands (toolbar buttons, menu items, the preview control's
// toolbox picture), drawn on a 16 x 16 design grid and kept with their alpha channel.
class GlyphArt
{
public:
    enum class Glyph {
        Open, Save, Load, Exit, Undo, Redo, Clear, ClipImage, Pen, Eraser, Invert,
        BinaryString, HexString, Line, BucketFill, RectangleSolid, RectangleHollow,
        EllipseSolid, EllipseHollow, About, Preview,
    };

    // One glyph in a width x height picture.
    static QImage single(Glyph glyph, int width = 16, int height = 16);
    // Glyphs side by side, each buttonWidth x 15, as a toolbar strip.
    static QImage strip(const QList<Glyph> &glyphs, int buttonWidth = 16);
    // Draws glyph on the 16 x 16 design grid of painter.
    static void draw(QPainter &painter, Glyph glyph);

private:
    static void drawArrowGlyph(QPainter &painter, bool redo);
    static void drawDocument(QPainter &painter, const QColor &fold);
};
