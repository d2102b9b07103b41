#pragma once

// The wizard's application object. It keeps no state of its own: start-up sets the
// program-wide dialog colours, runs the account dialog modally and ends when that dialog
// closes, by whatever button, or when the desktop asks the program to end.
class CRelvaneApp
{
public:
    // Gives the application the programs' widget style and dialog colours. Needs the
    // application object; initInstance does it before the dialog is built.
    static void prepare();

    // Runs the account dialog until it closes. The program's exit code: always 0.
    int initInstance();
};
