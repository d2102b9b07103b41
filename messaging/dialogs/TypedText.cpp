/*
 * Reads an edit's raw text and swaps each separator for a line feed, one character for one, so the
 * length stays the same.
 */
#include "messaging/dialogs/TypedText.h"

#include <QTextDocument>
#include <QTextEdit>

namespace {

// The characters QTextDocument puts at the start and end of a frame.
constexpr char16_t kBeginningOfFrame = 0xFDD0;
constexpr char16_t kEndOfFrame = 0xFDD1;

} // namespace

QString TypedText::of(const QTextEdit *edit)
{
    QString text = edit->document()->toRawText();
    for (QChar &c : text) {
        switch (c.unicode()) {
        case kBeginningOfFrame:
        case kEndOfFrame:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}
