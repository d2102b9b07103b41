/*
 * Draws a spin box as two stacked arrow buttons on top of the Fusion style. drawComplexControl
 * takes each button's box from subControlRect, which Qt also asks when it looks for the button
 * under the mouse, so the painted and the clickable halves agree. drawButton then paints one box
 * with its arrow.
 */
#include "editor/window/StretchSpinStyle.h"

#include "widgets/FocusRectangle.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleOption>

#include <tuple>

namespace {

const QColor kButtonFill(0x25, 0x49, 0x49);
const QColor kPressedFill(0x3E, 0x7C, 0x84);
// Rows of the triangle; row n is 2n + 1 pixels wide, so the sides run at 45 degrees.
constexpr int kArrowRows = 4;

} // namespace

StretchSpinStyle::StretchSpinStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{
}

QRect StretchSpinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                       SubControl subControl, const QWidget *widget) const
{
    if (control != CC_SpinBox)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    // The up button takes the upper half, the down button the rest; both the full width.
    const QRect whole = option->rect;
    // An odd height gives the spare row to the down button: 15 rows become 7 above and 8 below,
    // with no gap.
    const int upHeight = whole.height() / 2;
    switch (subControl) {
    case SC_SpinBoxUp:
        return QRect(whole.left(), whole.top(), whole.width(), upHeight);
    case SC_SpinBoxDown:
        return QRect(whole.left(), whole.top() + upHeight, whole.width(), whole.height() - upHeight);
    case SC_SpinBoxFrame:
        return whole;
    default:
        return QRect();
    }
}

void StretchSpinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                          QPainter *painter, const QWidget *widget) const
{
    const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
    // The cast gives null when the option is not a spin box's, and the base style then draws.
    if (control != CC_SpinBox || !spin) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const bool sunken = spin->state & State_Sunken;
    for (const auto &[part, up, enabledStep] :
         {std::tuple{SC_SpinBoxUp, true, QAbstractSpinBox::StepUpEnabled},
          std::tuple{SC_SpinBoxDown, false, QAbstractSpinBox::StepDownEnabled}}) {
        if (!(spin->subControls & part))
            continue;
        // Judged for each button, so at the end of the range only the arrow that can go no further
        // is greyed.
        const bool enabled = (spin->state & State_Enabled) && (spin->stepEnabled & enabledStep);
        const QColor arrow = enabled ? QColor(Qt::white) : spin->palette.color(QPalette::Disabled, QPalette::WindowText);
        // The sunken state belongs to the whole control; activeSubControls tells which button is
        // held.
        drawButton(painter, subControlRect(CC_SpinBox, option, part, widget), up,
                   sunken && (spin->activeSubControls & part), arrow);
    }
    // Drawn last, or the button fills would cover it.
    if (spin->state & State_HasFocus)
        FocusRectangle::draw(*painter, spin->rect.adjusted(2, 2, -3, -3), Qt::white);
}

void StretchSpinStyle::drawButton(QPainter *painter, const QRect &box, bool up, bool pressed, const QColor &arrow)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(box, pressed ? kPressedFill : kButtonFill);
    painter->setPen(Qt::white);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the box is
    // shrunk to keep the border inside.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    // A filled triangle of whole pixels, centred in the box, one pixel further when pressed.
    const QPoint centre = box.center() + (pressed ? QPoint(1, 1) : QPoint(0, 0));
    // With four rows and the centre at y 10, the triangle fills y 9 to 12.
    const int top = centre.y() - (kArrowRows - 1) / 2;
    painter->setPen(arrow);
    for (int row = 0; row < kArrowRows; ++row) {
        // Row 0 is the tip: at the top for up, at the bottom for down. Row 3 is the base, 7 pixels
        // wide.
        const int y = up ? top + row : top + kArrowRows - 1 - row;
        painter->drawLine(centre.x() - row, y, centre.x() + row, y);
    }
    painter->restore();
}
