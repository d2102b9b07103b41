#pragma once

#include <QRgb>
#include <QtGlobal>

// The programs' own colours as the system's colour values (0x00BBGGRR): the dark teal that
// every dialog, canvas, converter raster and preview is drawn on, and the text on it.
namespace ProgramColours {

constexpr quint32 kBackground = 0x00847C3E; // red 62, green 124, blue 132
constexpr quint32 kText = 0x00FFFFFF;

// A colour value (0x00BBGGRR) as an opaque QRgb (0xAARRGGBB).
constexpr QRgb rgb(quint32 colourRef)
{
    return 0xFF000000u | ((colourRef & 0xFFu) << 16) | (colourRef & 0xFF00u) | ((colourRef >> 16) & 0xFFu);
}

} // namespace ProgramColours
