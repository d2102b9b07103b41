// Picorra, the Vantiro logo converter: the editor and its sending dialogs.
//   picorra [FILE]
// FILE, a logo or picture file or a photo, is opened at start, as the desktop asks when one
// is opened.

#include "editor/window/ConverterApp.h"
#include "editor/window/ConverterDialog.h"
#include "editor/window/FontLoader.h"
#include "editor/window/PictureLoader.h"

#include <QApplication>

int main(int argc, char **argv)
{
    FontLoader fonts; // reads the font configuration while the application connects to the display
    const ConverterDialog::Pictures shown = ConverterDialog::pictures();
    PictureLoader pictures(shown.bitmaps, shown.icons); // and decodes the window's pictures meanwhile
    QApplication app(argc, argv);
    fonts.waitForConfiguration();
    QApplication::setApplicationName(QStringLiteral("Picorra"));
    QApplication::setOrganizationName(QStringLiteral("Corvisk"));
    fonts.prepare(ConverterDialog::fonts()); // while the window builds its first controls
    ConverterApp converter;
    const int result = converter.initInstance(app.arguments().value(1), pictures.takeRaster());
    fonts.wait();
    return result;
}
