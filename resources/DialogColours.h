#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// The colours of every dialog that sets none of its own: the programs' background and text
// (ProgramColours), applied once at start-up by the main program and the wizard.
class DialogColours
{
public:
    // A colour of the system's data (0x00BBGGRR) as a QColor.
    static QColor fromColourRef(quint32 colourRef);

    // base with the window background and window text replaced in every colour group;
    // disabled text is a muted white so it still reads on the teal.
    static QPalette palette(const QPalette &base);

    // Makes palette(application palette) the application's palette; needs the
    // application object.
    static void apply();
};
