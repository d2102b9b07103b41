#pragma once

// The wizard's application object. It keeps no state of its own: start-up sets the
// program-wide dialog colours and runs the settings dialog of the gateway Config.xml names
// (the Clickatell account dialog, or the Kannel dialog) modally; a dialog that hands over
// to the other gateway opens that one's. It ends when a dialog closes otherwise, by
// whatever button, or when the desktop asks the program to end.
class CRelvaneApp
{
public:
    // Gives the application the programs' widget style and dialog colours. Needs the
    // application object; initInstance does it before the dialog is built.
    static void prepare();

    // Runs the settings dialogs until one closes. The program's exit code: always 0.
    int initInstance();
};
