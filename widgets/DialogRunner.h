#pragma once

class QDialog;

// Runs a window's own modal dialogs (string dialogs, About boxes, sending and settings
// dialogs). Returns the dialog's result code.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;
    virtual int run(QDialog &dialog) = 0;
};
