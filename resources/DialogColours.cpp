/*
 * Derives the application palette from the program's colour numbers.
 */
#include "resources/DialogColours.h"

#include "resources/colours/ProgramColours.h"

#include <QGuiApplication>

QColor DialogColours::fromColourRef(quint32 colourRef)
{
    // Red sits in the lowest byte: 0x00847C3E gives red 62, green 124, blue 132.
    return QColor(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF);
}

QPalette DialogColours::palette(const QPalette &base)
{
    QPalette result = base;
    const QColor background = fromColourRef(ProgramColours::kBackground);
    const QColor text = fromColourRef(ProgramColours::kText);
    result.setColor(QPalette::All, QPalette::Window, background);
    result.setColor(QPalette::All, QPalette::WindowText, text);
    // Must follow the line above, which sets every group and would overwrite the disabled colour.
    result.setColor(QPalette::Disabled, QPalette::WindowText, QColor(200, 214, 216));
    return result;
}

void DialogColours::apply()
{
    QGuiApplication::setPalette(palette(QGuiApplication::palette()));
}
