#pragma once

#include <QProxyStyle>

// The look of the stretch spin buttons: the spin box shows only its two arrow buttons, each a
// dark teal box with a white border and a white triangle pointing up or down; the number
// stands in the edit beside them, so the spin box's own edit field is given no room. With the
// focus, a dotted rectangle runs inside both buttons. Set on
// those widgets only; everything else is left to the application's style.
class StretchSpinStyle : public QProxyStyle
{
public:
    StretchSpinStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;

private:
    static void drawButton(QPainter *painter, const QRect &box, bool up, bool pressed, const QColor &arrow);
};
