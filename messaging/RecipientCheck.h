#pragma once

#include <QString>

// The sending dialogs' test of the recipient numbers as typed.
class RecipientCheck
{
public:
    // Removes every blank and the commas at both ends, into cleaned (always set). True when
    // the typed text was not empty and what remains is a non-empty list of decimal digits
    // and commas. Nothing else is tested: neither the length of a number nor empty items
    // between two commas; a leading plus sign fails.
    static bool clean(const QString &typed, QString &cleaned);
};
