#pragma once

#include "editor/window/ConverterDialog.h"
#include "editor/window/FontLoader.h"
#include "editor/window/PictureLoader.h"

// The editor's start-up work beside its application object, in the one order the program,
// its first-frame test and its start-up benchmark all use: made before the application
// object, it reads the font configuration, decodes the first frame's pictures and makes the
// window's raster on threads of its own while the application connects to the display; once
// the application exists, it prepares the window's fonts while the window builds its first
// controls.
class EditorStart
{
public:
    // Starts the threads; to be made before the application object.
    EditorStart();

    // With the application object made: waits for the font configuration and starts
    // preparing the window's fonts.
    void applicationMade();
    // The window's raster, once made; once.
    DrawingRaster takeRaster() { return m_pictures.takeRaster(); }
    // Returns once the font preparation is done; before the application object ends.
    void finish() { m_fonts.wait(); }

private:
    explicit EditorStart(const ConverterDialog::Pictures &shown);

    FontLoader m_fonts; // made first: the configuration takes the longest
    PictureLoader m_pictures;
};
