#pragma once

#include "widgets/DialogLayout.h"

#include <QRect>

// The main window's controls in dialog units, in focus order. The two
// darkness sliders are not in the table; the window places its own sliders at
// sliderRect(id).
const DialogLayout &converterLayout();

// Client rectangle (pixels) of a darkness slider: the full picture's (FullSlider) or the
// clipped part's (ClipSlider).
QRect sliderRect(int id);

// Client size of the main window, pixels.
constexpr int kClientWidth = 680;
constexpr int kClientHeight = 570;
