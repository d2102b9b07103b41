#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// The colours of every dialog that sets none of its own: the dark teal background and white
// text, applied once at start-up by the main program and the wizard.
class DialogColours
{
public:
    static constexpr quint32 kBackground = 0x00847C3E; // 0x00BBGGRR: red 62, green 124, blue 132
    static constexpr quint32 kText = 0x00FFFFFF;

    // A colour of the system's data (0x00BBGGRR) as a QColor.
    static QColor fromColourRef(quint32 colourRef);

    // base with the window background and window text replaced in every colour group;
    // disabled text is a muted white so it still reads on the teal.
    static QPalette palette(const QPalette &base);

    // Makes palette(application palette) the application's palette; needs the
    // application object.
    static void apply();
};
