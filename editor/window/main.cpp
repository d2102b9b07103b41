// Picorra, the Vantiro logo converter: the editor and its sending dialogs.
//   picorra [FILE]
// FILE, a logo or picture file or a photo, is opened at start, as the desktop asks when one
// is opened.

#include "editor/window/ConverterApp.h"
#include "editor/window/FontConfigLoader.h"

#include <QApplication>

int main(int argc, char **argv)
{
    FontConfigLoader fonts; // read while the application connects to the display
    QApplication app(argc, argv);
    fonts.wait();
    QApplication::setApplicationName(QStringLiteral("Picorra"));
    QApplication::setOrganizationName(QStringLiteral("Corvisk"));
    ConverterApp converter;
    return converter.initInstance(app.arguments().value(1));
}
