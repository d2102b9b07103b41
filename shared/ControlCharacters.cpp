/*
 * Copies text one UTF-16 unit at a time, swapping control characters for visible escapes and
 * passing the rest through.
 */
#include "shared/ControlCharacters.h"

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

QString escapeOf(char16_t c)
{
    switch (c) {
    case u'\r': return QStringLiteral("\\r");
    case u'\n': return QStringLiteral("\\n");
    case u'\t': return QStringLiteral("\\t");
    default:
        return c <= 0xFF ? QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'))
                         : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
}

} // namespace

QString ControlCharacters::escaped(QStringView text)
{
    QString result;
    // Only a starting size, since an escape takes two to six characters.
    result.reserve(text.size());
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            result += escapeOf(c.unicode());
        else
            result += c;
    }
    return result;
}
