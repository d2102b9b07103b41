/*
 * Scales dialog units to pixels by fixed factors, 1.5 across and 1.625 down, whatever the screen
 * or font.
 */
#include "widgets/DialogUnits.h"

#include <cmath>

int DialogUnits::toPixelsX(int dialogUnitsX)
{
    return static_cast<int>(std::lround(dialogUnitsX * 6.0 / 4.0));
}

int DialogUnits::toPixelsY(int dialogUnitsY)
{
    return static_cast<int>(std::lround(dialogUnitsY * 13.0 / 8.0));
}

QSize DialogUnits::toPixels(const QSize &dialogUnits)
{
    return {toPixelsX(dialogUnits.width()), toPixelsY(dialogUnits.height())};
}

QRect DialogUnits::toPixels(const QRect &dialogUnits)
{
    // Separate rounding can move the far edge: x 1 and width 1 both become 2, ending at 4, not 3.
    return {toPixelsX(dialogUnits.x()), toPixelsY(dialogUnits.y()),
            toPixelsX(dialogUnits.width()), toPixelsY(dialogUnits.height())};
}
