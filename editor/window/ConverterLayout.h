#pragma once

#include "widgets/DialogLayout.h"

#include <QRect>

// Dialog 102, the main window: its controls in dialog units, in focus order. The two
// darkness sliders are not in the table; the window places its own sliders at
// sliderRect(id).
const DialogLayout &converterLayout();

// Client rectangle (pixels) of slider 1032 or 1033.
QRect sliderRect(int id);

// Client size of the main window, pixels.
constexpr int kClientWidth = 680;
constexpr int kClientHeight = 570;
