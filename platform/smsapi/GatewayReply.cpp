#include "platform/smsapi/GatewayReply.h"

#include <algorithm>

namespace {

// The characters a reply separates its pieces with: ASCII white space only.
bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The first position at or after `at` that is not white space.
qsizetype skipSpaces(const QString &line, qsizetype at)
{
    while (at < line.size() && isSpace(line[at]))
        ++at;
    return at;
}

// The start of the run, ending at `end` and not reaching before `begin`, of characters that
// are white space (or, for `spaces` false, that are not).
qsizetype runStart(const QString &line, qsizetype begin, qsizetype end, bool spaces)
{
    while (end > begin && isSpace(line[end - 1]) == spaces)
        --end;
    return end;
}

// Whether the word [start, end) of `line` begins with "To:", or for `exact` is just "To:".
bool isRecipientTag(const QString &line, qsizetype start, qsizetype end, bool exact)
{
    const qsizetype size = end - start;
    return (exact ? size == 3 : size >= 3) && QStringView(line).sliced(start, 3) == u"To:";
}

// Where the description that starts at `from` ends: before a final " To: <number>" whose
// number is one word, or a final bare " To:", and otherwise at the end of the line.
qsizetype descriptionEnd(const QString &line, qsizetype from)
{
    const qsizetype end = line.size();
    const qsizetype trailing = runStart(line, from, end, true);
    const qsizetype lastWord = runStart(line, from, trailing, false);
    const qsizetype gap = runStart(line, from, lastWord, true);
    const qsizetype previousWord = runStart(line, from, gap, false);
    qsizetype tag = end;
    if (trailing < end) {
        if (lastWord > from && isRecipientTag(line, lastWord, trailing, true))
            tag = lastWord;
    } else if (previousWord > from && isRecipientTag(line, previousWord, gap, true)) {
        tag = previousWord;
    } else if (lastWord > from && isRecipientTag(line, lastWord, end, false)) {
        tag = lastWord;
    }
    return tag == end ? end : runStart(line, from, tag, true);
}

// The words of `line` after its tag "ID:", split at white space.
QStringList idWords(const QString &line)
{
    if (!line.startsWith(QLatin1String("ID:")))
        return {};
    QStringList words;
    qsizetype at = skipSpaces(line, 3);
    while (at < line.size()) {
        qsizetype end = at;
        while (end < line.size() && !isSpace(line[end]))
            ++end;
        words.append(line.sliced(at, end - at));
        at = skipSpaces(line, end);
    }
    return words;
}

} // namespace

QStringList CGatewayReply::lines(const QByteArray &body)
{
    QStringList result;
    for (const QString &line : QString::fromUtf8(body).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

bool CGatewayReply::hasTag(const QString &line, const QString &tag)
{
    return line.startsWith(tag + QLatin1Char(':'));
}

QString CGatewayReply::value(const QString &line)
{
    return line.section(QLatin1Char(':'), 1).trimmed();
}

bool CGatewayReply::parseError(const QString &line, qint32 *number, QString *text)
{
    if (!line.startsWith(QLatin1String("ERR:")))
        return false;
    const qsizetype digits = skipSpaces(line, 4);
    qsizetype at = digits;
    while (at < line.size() && isDigit(line[at]))
        ++at;
    if (at == digits || at - digits > 9)
        return false;
    const qsizetype comma = skipSpaces(line, at);
    if (comma == line.size() || line[comma] != QLatin1Char(','))
        return false;
    const qsizetype from = skipSpaces(line, comma + 1);
    *number = QStringView(line).sliced(digits, at - digits).toInt();
    *text = line.sliced(from, descriptionEnd(line, from) - from);
    return true;
}

bool CGatewayReply::parseId(const QString &line, QString *id, QString *number)
{
    const QStringList words = idWords(line);
    const bool named = words.size() == 3 && words[1] == QLatin1String("To:");
    if (words.size() != 1 && !named)
        return false;
    *id = words[0];
    *number = named ? words[2] : QString();
    return true;
}

bool CGatewayReply::parseStatus(const QString &line, QString *id, QString *status)
{
    const QStringList words = idWords(line);
    if (words.size() != 3 || words[1] != QLatin1String("Status:") || words[2].size() != 3
        || !std::all_of(words[2].begin(), words[2].end(), isDigit))
        return false;
    *id = words[0];
    *status = words[2];
    return true;
}
