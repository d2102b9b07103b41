#pragma once

#include "widgets/DialogLayout.h"

// The controls both sending dialogs (templates 212 and 232, 262 x 137 dialog units) have in
// the same places: the carrier, sender and recipient rows with the number hint at the top,
// and the Send and Cancel buttons between two etched lines at the bottom. Each dialog puts
// its own controls between them.
namespace SendDialogLayout {

// The title and size, the top rows and the line below them.
DialogLayout withCommonControls(const QString &title);
// Appends the line above the buttons, Send, Cancel and the line below them.
void addButtons(DialogLayout &layout);
// Appends, below the last line, the rows both dialogs add for sending through the outbox:
// what the message will cost, the choice of recipients from a file and the time to send at
// (a place the dialog fills with its time box); grows the dialog to hold them.
void addOutboxRows(DialogLayout &layout);

} // namespace SendDialogLayout
