// Picorra, the Vantiro logo converter: the editor and its sending dialogs.

#include "editor/window/ConverterApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Picorra"));
    QApplication::setOrganizationName(QStringLiteral("Corvisk"));
    ConverterApp converter;
    return converter.initInstance();
}
