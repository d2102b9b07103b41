#pragma once

#include "widgets/DialogRunner.h"

// Shows the dialog modally until the user closes it.
class ModalDialogRunner : public DialogRunner
{
public:
    int run(QDialog &dialog) override;
};
