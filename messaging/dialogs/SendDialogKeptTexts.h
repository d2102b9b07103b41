#pragma once

#include <QString>

// The sending dialogs' texts that keep their misspellings ("Fromat", "seperated"): users and
// peers know them as they are, so they are kept exactly so and written nowhere else.
namespace SendDialogKeptTexts {

inline const QString kInvalidRecipients =
    QStringLiteral("One or more recipients specified are invalid. Please write mobile numbers only in the "
                   "International Number Fromat, where multiple mobile numbers should be seperated by a comma");

} // namespace SendDialogKeptTexts
