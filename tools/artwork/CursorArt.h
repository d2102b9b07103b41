#pragma once

#include <QImage>

// The editor's cursors, 32 x 32 with alpha: white shapes with a dark outline so they show
// on light and dark pixels alike. Hot spots are listed in ArtworkIds.h.
class CursorArt
{
public:
    static QImage pen();    // cursor 164: a pencil, tip at the hot spot
    static QImage eraser(); // cursor 143: an eraser block, face centred on the hot spot
    static QImage clip();   // cursor 134: a cross and a frame corner at the hot spot
};
