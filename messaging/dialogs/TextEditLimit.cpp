/*
 * Enforces the limit after each insertion by deleting the tail of what was just added, so the text
 * around the insertion stays.
 */
#include "messaging/dialogs/TextEditLimit.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

TextEditLimit::TextEditLimit(QTextEdit *edit, int maxLength)
    : QObject(edit)
    , m_edit(edit)
    , m_maxLength(maxLength)
{
    connect(edit->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { cutInsertion(position, added); });
}

void TextEditLimit::attach(QTextEdit *edit, int maxLength)
{
    new TextEditLimit(edit, maxLength);
}

int TextEditLimit::length(const QString &text)
{
    return static_cast<int>(text.size() + text.count(QLatin1Char('\n')));
}

// Removes the end of the text just inserted at position until the whole fits.
void TextEditLimit::cutInsertion(int position, int added)
{
    if (m_cutting || added <= 0)
        return;
    const QString text = m_edit->toPlainText();
    int excess = length(text) - m_maxLength;
    if (excess <= 0)
        return;
    // The reported count can run past the text, as Qt may include the closing paragraph mark.
    const int end = std::min(position + added, static_cast<int>(text.size()));
    int start = end;
    while (excess > 0 && start > position) {
        --start;
        // With 3 over and an insertion ending in a break and "x", the x takes off 1 and the break
        // 2.
        excess -= text.at(start) == QLatin1Char('\n') ? 2 : 1;
    }
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // The removal reports a change of its own; the flag stops it from being handled here again.
    m_cutting = true;
    cursor.removeSelectedText();
    m_cutting = false;
}
