#pragma once

#include <QObject>
#include <QString>

class QTextEdit;

// Keeps a plain-text edit within a number of characters, a line break counting as two (as
// a carriage return and a line feed). Typing beyond the limit is refused and pasted text is
// cut to fit; text already there is never cut.
class TextEditLimit : public QObject
{
    Q_OBJECT
public:
    // Applies the limit to edit; the limit is the edit's child.
    static void attach(QTextEdit *edit, int maxLength);

    // The length the limit counts for text.
    static int length(const QString &text);

private:
    TextEditLimit(QTextEdit *edit, int maxLength);
    void cutInsertion(int position, int added);

    QTextEdit *m_edit;
    int m_maxLength;
    bool m_cutting = false;
};
