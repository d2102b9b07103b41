#pragma once

class QDialog;

// Runs the window's own modal dialogs (the string dialogs, the About box and the sending
// dialogs). Returns the dialog's result code.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;
    virtual int run(QDialog &dialog) = 0;
};
