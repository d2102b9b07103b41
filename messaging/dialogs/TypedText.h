#pragma once

#include <QString>

class QTextEdit;

// The text of a plain-text edit as it was typed or pasted. QTextEdit::toPlainText turns a
// non-breaking space into a plain one; this keeps it, and gives every paragraph and line
// separator, and every frame boundary, as a line feed, as toPlainText does.
class TypedText
{
public:
    static QString of(const QTextEdit *edit);
};
