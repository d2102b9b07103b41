// Picorra, the Vantiro logo converter: the editor and its sending dialogs.
//   picorra [FILE]
// FILE, a logo or picture file or a photo, is opened at start, as the desktop asks when one
// is opened.

#include "editor/window/ConverterApp.h"
#include "editor/window/EditorStart.h"

#include <QApplication>

int main(int argc, char **argv)
{
    EditorStart start; // reads the fonts' configuration and decodes the window's pictures meanwhile
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Picorra"));
    QApplication::setOrganizationName(QStringLiteral("Corvisk"));
    start.applicationMade(); // prepares the fonts while the window builds its first controls
    ConverterApp converter;
    const int result = converter.initInstance(app.arguments().value(1), start.takeRaster());
    start.finish();
    return result;
}
