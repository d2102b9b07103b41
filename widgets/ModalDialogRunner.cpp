/*
 * Runs a dialog in its own event loop until it closes.
 */
#include "widgets/ModalDialogRunner.h"

#include <QDialog>

int ModalDialogRunner::run(QDialog &dialog)
{
    return dialog.exec();
}
