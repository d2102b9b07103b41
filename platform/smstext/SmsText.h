#pragma once

#include <QByteArray>
#include <QString>

// A message text as the gateway takes it and sends it on.
//
// The gateway takes a text in an 8-bit code page, Latin-1 with the euro sign at 0x80 as in
// Windows-1252, and sends it in the GSM 7-bit alphabet: a septet for each character, two
// for those of the alphabet's extension table (the form feed and ^ { } \ [ ~ ] | €). A
// character of the code page that the alphabet lacks is the gateway's to render, in one
// septet. A text the code page cannot hold goes as UCS-2 instead, in 16-bit units.
//
// An SMS holds 160 septets or 70 units alone, and 153 septets or 67 units as one part of a
// concatenated message (the rest carries the concatenation header). No character is cut
// between two parts: an escaped character, or a character of two units, that would not fit
// starts the next part.
class SmsText
{
public:
    enum class Coding { CodePage, Ucs2 };

    // The code page, unless UCS-2 is asked for or the code page cannot hold the text.
    static Coding coding(const QString &text, bool ucs2Asked);
    // Whether the code page holds every character. The C1 controls (U+0080 to U+009F) are
    // not in it, since 0x80 stands for the euro sign.
    static bool fitsCodePage(const QString &text);
    // The text's bytes in the code page; the text must fit it.
    static QByteArray toCodePage(const QString &text);
    // The text that bytes of the code page stand for.
    static QString fromCodePage(const QByteArray &bytes);
    // How many SMS the text takes in the coding; an empty text takes one.
    static int parts(const QString &text, Coding coding);
};
