#pragma once

#include "editor/import/DrawingRaster.h"

#include <QString>

// The main program's application object. It keeps no state of its own: start-up sets the
// program-wide dialog colours, runs the main window modally and ends when that window ends.
class ConverterApp
{
public:
    // Gives the application the programs' widget style and dialog colours. Needs the
    // application object; initInstance does it before the window is built.
    static void prepare();

    // Runs the main window until it closes, first opening file (a logo, picture or photo
    // the desktop asked to open) when one is given. Returns the program's exit code: 0, or 1
    // when the window ended through "Save & Exit".
    int initInstance(const QString &file = QString());
    // The same, the window drawing into raster, one of DrawingRaster::MainWindowSize made
    // beforehand.
    int initInstance(const QString &file, DrawingRaster raster);
};
