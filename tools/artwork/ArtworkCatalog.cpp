/*
 * Pairs the file name of each picture with the function that draws it, and writes them all to a
 * folder with a resource list naming them. Building the list draws nothing: writeAll() calls each
 * function just before encoding and saving its picture. The resource list comes last and is made
 * from the same entries, so it is written only when every picture has been saved. The first
 * failure stops the run and is described in the caller's error string.
 */
#include "tools/artwork/ArtworkCatalog.h"

#include "resources/ArtworkIds.h"
#include "resources/PixelBlob.h"
#include "tools/artwork/ButtonArt.h"
#include "tools/artwork/CursorArt.h"
#include "tools/artwork/FigureArt.h"
#include "tools/artwork/GlyphArt.h"
#include "tools/artwork/IconArt.h"
#include "tools/artwork/MessageBoxArt.h"
#include "tools/artwork/WindowArt.h"

#include <QDir>
#include <QSaveFile>

using namespace ArtworkIds;
using Glyph = GlyphArt::Glyph;
using Axis = WindowArt::Axis;

namespace {

// Id 184 gives bitmap_184.vpx. The id is all that varies, so it must be unique among the toolbar,
// window and menu pictures together, or the later entry would replace the earlier one's file.
QString bitmap(int id)
{
    return QStringLiteral("bitmap_%1.vpx").arg(id);
}

// The names are relative to artwork.qrc, which is why it goes in the same folder as the pictures.
// With the prefix, a program finds them as :/artwork/bitmap_184.vpx and the like.
bool writeQrc(const QString &directory, const QList<ArtworkCatalog::Entry> &entries, QString *error)
{
    QString text = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/artwork\">\n");
    for (const ArtworkCatalog::Entry &entry : entries)
        text += QStringLiteral("  <file>%1</file>\n").arg(entry.fileName);
    text += QStringLiteral("</qresource>\n</RCC>\n");
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure on the
    // way leaves an earlier artwork.qrc as it was.
    QSaveFile file(QDir(directory).filePath(QStringLiteral("artwork.qrc")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.flush() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

} // namespace

void ArtworkCatalog::addBitmaps(QList<Entry> &list)
{
    // Appends to what the list already holds. The lambdas capture nothing, and sizes and variants
    // are fixed in each call.
    list += {
        {bitmap(kBitmapButtonStrip184), [] { return ButtonArt::plainStrip(); }},
        {bitmap(kBitmapMoveUpStrip231), [] { return ButtonArt::arrowStrip(ButtonArt::Arrow::Up); }},
        {bitmap(kBitmapMoveDownStrip232), [] { return ButtonArt::arrowStrip(ButtonArt::Arrow::Down); }},
        {bitmap(kBitmapMsgBoxFace227), [] { return MessageBoxArt::face(); }},
        {bitmap(kBitmapFigureSmiling133), [] { return FigureArt::smiling(); }},
        {bitmap(kBitmapFigureSad134), [] { return FigureArt::sad(); }},
        {bitmap(kBitmapFigureStartled135), [] { return FigureArt::startled(); }},
        {bitmap(kBitmapFigureQuestion137), [] { return FigureArt::question(); }},
        {bitmap(kBitmapDecoration144), [] { return WindowArt::decoration(); }},
        {bitmap(kBitmapMainToolbar196), [] {
             // The glyphs are handed over in this order, so moving one changes the picture. The
             // drawing toolbar below has its own order: Undo is second here and sixth there.
             return GlyphArt::strip({Glyph::Open, Glyph::Undo, Glyph::Redo, Glyph::Save,
                                     Glyph::Load, Glyph::ClipImage, Glyph::Clear});
         }},
        {bitmap(kBitmapDrawingToolbar140), [] {
             return GlyphArt::strip({Glyph::Pen, Glyph::Eraser, Glyph::Invert, Glyph::Clear,
                                     Glyph::ClipImage, Glyph::Undo, Glyph::Redo});
         }},
        {bitmap(kBitmapClipFrameLogo174), [] { return WindowArt::clipFrame(75, 17); }},
        {bitmap(kBitmapClipFramePicture175), [] { return WindowArt::clipFrame(75, 31); }},
        {bitmap(kBitmapPenWhite195), [] { return WindowArt::swatch(Qt::white); }},
        {bitmap(kBitmapPenBlack228), [] { return WindowArt::swatch(Qt::black); }},
        {bitmap(kBitmapSeparator198), [] { return WindowArt::separator(Axis::Horizontal, 150); }},
        {bitmap(kBitmapSeparator199), [] { return WindowArt::separator(Axis::Vertical, 150); }},
        {bitmap(kBitmapSeparator200), [] { return WindowArt::separator(Axis::Horizontal, 230); }},
        {bitmap(kBitmapIndicatorIdle205), [] { return WindowArt::indicator(false); }},
        {bitmap(kBitmapIndicatorActive207), [] { return WindowArt::indicator(true); }},
        {bitmap(kBitmapArrowHorizontal211), [] { return WindowArt::stretchArrow(Axis::Horizontal); }},
        {bitmap(kBitmapArrowVertical212), [] { return WindowArt::stretchArrow(Axis::Vertical); }},
        {bitmap(kBitmapLinkOff215), [] { return WindowArt::link(false); }},
        {bitmap(kBitmapLinkOn216), [] { return WindowArt::link(true); }},
        {bitmap(kBitmapLinkBracket217), [] { return WindowArt::linkBracket(); }},
        {bitmap(kBitmapPreviewToolbox1), [] { return GlyphArt::single(Glyph::Preview, 16, 15); }},
    };
}

void ArtworkCatalog::addMenuPictures(QList<Entry> &list)
{
    // Kept apart from the bitmaps above because these differ only in id and glyph, so one lambda
    // serves them all. A new menu picture needs just a row here.
    static const std::pair<int, Glyph> kMenu[] = {
        {kBitmapMenuHexString153, Glyph::HexString},
        {kBitmapMenuBinaryString155, Glyph::BinaryString},
        {kBitmapMenuSave156, Glyph::Save},
        {kBitmapMenuExit158, Glyph::Exit},
        {kBitmapMenuOpen159, Glyph::Open},
        {kBitmapMenuUndo161, Glyph::Undo},
        {kBitmapMenuRedo162, Glyph::Redo},
        {kBitmapMenuClear163, Glyph::Clear},
        {kBitmapMenuPen164, Glyph::Pen},
        {kBitmapMenuEraser165, Glyph::Eraser},
        {kBitmapMenuLine166, Glyph::Line},
        {kBitmapMenuBucketFill167, Glyph::BucketFill},
        {kBitmapMenuRectangleHollow168, Glyph::RectangleHollow},
        {kBitmapMenuRectangleSolid169, Glyph::RectangleSolid},
        {kBitmapMenuEllipseSolid170, Glyph::EllipseSolid},
        {kBitmapMenuEllipseHollow171, Glyph::EllipseHollow},
        {kBitmapMenuAbout172, Glyph::About},
        {kBitmapMenuInvert173, Glyph::Invert},
    };
    // The glyph is copied into the lambda, which is called long after the loop has ended. The
    // capture is written with an initialiser because plain capture of a structured binding is not
    // allowed before C++20.
    for (const auto &[id, glyph] : kMenu)
        list.append({bitmap(id), [glyph = glyph] { return GlyphArt::single(glyph); }});
}

void ArtworkCatalog::addCursorsAndIcons(QList<Entry> &list)
{
    // The prefix keeps a cursor and a bitmap with the same id in different files.
    list += {
        {QStringLiteral("cursor_%1.vpx").arg(kCursorClip134), [] { return CursorArt::clip(); }},
        {QStringLiteral("cursor_%1.vpx").arg(kCursorEraser143), [] { return CursorArt::eraser(); }},
        {QStringLiteral("cursor_%1.vpx").arg(kCursorPen164), [] { return CursorArt::pen(); }},
    };
    // Pointers to functions that take the size, so that one row covers an icon at every size.
    static const std::pair<int, QImage (*)(int)> kIcons[] = {
        {kIconConverter128, &IconArt::converter},
        {kIconWizard131, &IconArt::wizard},
        {kIconPreview1, &IconArt::preview},
    };
    for (const auto &[id, draw] : kIcons) {
        for (int size : kIconSizes) {
            // The first arg() fills %1 and the second %2: id 128 at size 16 would give
            // icon_128_16.vpx. Both the function and the size are copied, as the lambda is called
            // after the loops are over.
            list.append({QStringLiteral("icon_%1_%2.vpx").arg(id).arg(size),
                         [draw = draw, size] { return draw(size); }});
        }
    }
}

// A new list on each call, always in the same order, which is also the order of writing and of the
// resource list.
QList<ArtworkCatalog::Entry> ArtworkCatalog::entries()
{
    QList<Entry> list;
    addBitmaps(list);
    addMenuPictures(list);
    addCursorsAndIcons(list);
    return list;
}

// The error pointer must be valid, as it is written through without a check, but only on failure.
// Pictures saved before a failure stay in the folder.
bool ArtworkCatalog::writeAll(const QString &directory, QString *error)
{
    // Also succeeds when the folder already exists, so the artwork can be written over an earlier
    // set.
    if (!QDir().mkpath(directory)) {
        *error = QStringLiteral("cannot create %1").arg(directory);
        return false;
    }
    const QList<Entry> list = entries();
    for (const Entry &entry : list) {
        const QString path = QDir(directory).filePath(entry.fileName);
        // One save file per picture, given up unless commit() is reached: a failed write leaves
        // the earlier picture of that name in place.
        QSaveFile file(path);
        // commit() ignores a failed flush of what is still buffered (a full disk): flush first.
        if (!file.open(QIODevice::WriteOnly) || file.write(PixelBlob::encode(entry.draw())) < 0 || !file.flush()
            || !file.commit()) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
            return false;
        }
    }
    return writeQrc(directory, list, error);
}
