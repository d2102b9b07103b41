/*
 * Holds the main window's controls as a table in dialog units, so positions are edited here as
 * data. The small helpers each fill in what one sort of control has in common and all end in
 * control(), which makes the entry. buildLayout() lists the entries, and converterLayout() builds
 * that table once and hands out the same object afterwards. The darkness sliders stay outside it:
 * sliderRect() works out their places and converts them to pixels itself.
 */
#include "editor/window/ConverterLayout.h"

#include "editor/window/CommandIds.h"
#include "widgets/DialogUnits.h"

#include <QRect>

using namespace CommandId;
using namespace ControlStyle;

namespace {

ControlEntry control(int id, ControlKind kind, const char *text, int x, int y, int w, int h, quint32 styles = None)
{
    return ControlEntry{id, kind, QString::fromLatin1(text), x, y, w, h, styles};
}

ControlEntry button(int id, const char *text, int x, int y, int w, int h, quint32 styles = None)
{
    return control(id, ControlKind::PictureButton, text, x, y, w, h, styles);
}

// Adds NoBorder to whatever styles the caller passes, so LinkOn, given Disabled | Hidden, ends up
// with all three.
ControlEntry picture(int id, int x, int y, int w, int h, quint32 styles = None)
{
    return control(id, ControlKind::Picture, "", x, y, w, h, styles | NoBorder);
}

// Labels and group boxes share the id -1, so an id lookup cannot tell them apart; text that must
// change at run time needs a control() row with its own id, as FullLabel has.
ControlEntry label(const char *text, int x, int y, int w, quint32 styles = None)
{
    return control(-1, ControlKind::StaticText, text, x, y, w, 8, styles);
}

ControlEntry group(const char *text, int x, int y, int w, int h)
{
    return control(-1, ControlKind::GroupBox, text, x, y, w, h);
}

DialogLayout buildLayout()
{
    DialogLayout layout;
    layout.title = QStringLiteral("Vantiro Logo Converter");
    // These units must stay in step with kClientWidth and kClientHeight: 680 / 453 gives about 1.5
    // pixels per unit across, and 570 / 351 about 1.62 down.
    layout.width = 453;
    layout.height = 351;
    // Row order is the focus order, so moving a row changes tabbing. Some rows overlap on purpose:
    // FullIndicatorOff and FullIndicatorOn both sit at 299, 72 and the second starts Hidden, so
    // showing one means hiding the other. The link and clip indicator pairs work the same way.
    layout.controls = {
        group("Complete Image", 108, 164, 75, 29),
        group("Set Darkness (Threshold)", 291, 44, 123, 87),
        group("Stretch Image", 186, 164, 157, 62),
        group("&Pen Color", 362, 231, 78, 41),
        group("Move Logo/Picture", 362, 275, 78, 48),
        control(TabLogo, ControlKind::TabButton, "Logo", 117, 21, 51, 12),
        control(TabPicture, ControlKind::TabButton, "Picture", 172, 21, 51, 12),
        control(TabControl, ControlKind::TabControl, "", 145, 232, 16, 15, Hidden),
        control(FullLabel, ControlKind::StaticText, "Full Image", 313, 73, 60, 8, Disabled),
        control(ClipLabel, ControlKind::StaticText, "Clipped Image", 313, 113, 60, 8, Disabled),
        control(FullValue, ControlKind::RichEdit, "128", 383, 64, 16, 9, ReadOnly | Centred | NoBorder),
        control(ClipValue, ControlKind::RichEdit, "128", 383, 104, 16, 9, ReadOnly | Centred | NoBorder),
        picture(FullIndicatorOff, 299, 72, 8, 8),
        picture(FullIndicatorOn, 299, 72, 8, 8, Hidden),
        picture(ClipIndicatorOff, 299, 112, 8, 8),
        picture(ClipIndicatorOn, 299, 112, 8, 8, Hidden),
        picture(ArrowHorizontal, 192, 175, 15, 8, Disabled),
        picture(ArrowVertical, 193, 197, 9, 14, Disabled),
        label("Horizontal:", 212, 180, 46),
        control(StretchWidth, ControlKind::Edit, "2", 262, 178, 22, 12, Number | ReadOnly | Disabled),
        control(StretchWidthSpin, ControlKind::SpinButton, "", 284, 178, 10, 12, Disabled),
        label("Vertical:", 212, 209, 46),
        control(StretchHeight, ControlKind::Edit, "2", 262, 207, 26, 12, Number | ReadOnly | Disabled),
        control(StretchHeightSpin, ControlKind::SpinButton, "", 288, 206, 10, 12, Disabled),
        picture(LinkOff, 300, 182, 11, 20, Disabled),
        picture(LinkOn, 300, 182, 11, 20, Disabled | Hidden),
        picture(LinkToggle, 311, 188, 6, 37, Disabled),
        label("Proportional", 254, 194, 46),
        picture(198, 291, 135, 100, 3),
        picture(199, 280, 44, 3, 93),
        picture(200, 109, 153, 154, 3),
        button(OpenImage, "&Open Image", 370, 160, 60, 12),
        button(LoadFile, "&Load Logo", 370, 176, 60, 12),
        button(SaveFile, "&Save Logo", 370, 192, 60, 12, Disabled),
        button(Exit, "E&xit", 370, 208, 60, 12),
        control(PenWhite, ControlKind::RadioButton, "White", 368, 242, 40, 10),
        control(PenBlack, ControlKind::RadioButton, "Black", 368, 257, 40, 10),
        picture(195, 414, 242, 10, 9),
        picture(228, 414, 257, 10, 9),
        button(MoveLeft, "<<", 374, 295, 17, 12),
        button(MoveUp, "", 393, 285, 13, 16),
        button(MoveDown, "", 393, 303, 13, 16),
        button(MoveRight, ">>", 409, 295, 17, 12),
        button(Send, "Se&nd  Now", 11, 281, 81, 13, Disabled),
        button(SendTextSms, "Send &Text SMS", 17, 302, 70, 13),
        button(ClipImage, "&Clip Image", 391, 337, 60, 12, Hidden | Disabled),
        button(SaveAndExit, "Sa&ve && Exit", 392, 337, 60, 12, Hidden | Disabled),
        button(ClearButton, "Clear", 391, 337, 60, 12, Hidden | Disabled),
        control(StatusText, ControlKind::StaticText, "Ready to edit User Logo", 398, 223, 12, 15, Hidden),
        control(HiddenFrame, ControlKind::Frame, "", 0, 0, 1, 1, Hidden),
    };
    return layout;
}

} // namespace

const DialogLayout &converterLayout()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const DialogLayout layout = buildLayout();
    return layout;
}

QRect sliderRect(int id)
{
    // Any id other than FullSlider gets the clipped part's row. The 40 units between 56 and 96
    // match the gap between the value boxes (64 and 104) and the labels (73 and 113), so move them
    // together.
    const int y = id == FullSlider ? 56 : 96;
    return DialogUnits::toPixels(QRect(298, y, 77, 11));
}
