#pragma once

#include <QRect>
#include <QSize>

// The one conversion from dialog units (the base units of 8-point "MS Sans Serif") to
// client pixels used by every template: x px = round(x * 6 / 4), y px = round(y * 13 / 8),
// halves rounded away from zero.
class DialogUnits
{
public:
    static int toPixelsX(int dialogUnitsX);
    static int toPixelsY(int dialogUnitsY);
    static QSize toPixels(const QSize &dialogUnits);
    // Converts the corner and the size independently, as the template builder does.
    static QRect toPixels(const QRect &dialogUnits);
};
