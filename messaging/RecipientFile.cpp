/*
 * Reads a bulk send's recipients from plain lines or CSV rows. read() splits the text into lines,
 * and readLines() finds the columns from the first non-blank line, then cleans, checks and
 * de-duplicates row by row. Bad rows are collected rather than ending the read at the first, but a
 * single one empties the whole list, so the caller gets all recipients or none.
 */
#include "messaging/RecipientFile.h"

#include "messaging/RecipientCheck.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

const QStringList kNumberHeadings = {QStringLiteral("number"), QStringLiteral("phone"), QStringLiteral("mobile"),
                                     QStringLiteral("msisdn"), QStringLiteral("to")};

// The fields of one CSV row; a field in double quotes may hold commas and doubled quotes.
QStringList fieldsOf(const QString &row)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QChar c = row[i];
        // Has to be tested before the lone quote, which would otherwise toggle twice and lose the
        // character. The row "A ""B"", C",1 gives the two fields A "B", C and 1.
        if (quoted && c == QLatin1Char('"') && i + 1 < row.size() && row[i + 1] == QLatin1Char('"')) {
            field += c;
            ++i;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field.trimmed());
    return fields;
}

// The column of each heading in a first row that names its columns.
struct Columns
{
    qsizetype number = 0;
    qsizetype name = 1;
    bool named = false;
};

Columns columnsOf(const QStringList &first)
{
    Columns columns;
    for (qsizetype i = 0; i < first.size(); ++i) {
        const QString heading = first[i].toLower();
        // With several number headings the last one wins: "phone,mobile" gives column 1.
        if (kNumberHeadings.contains(heading)) {
            columns.number = i;
            columns.named = true;
        }
    }
    // indexOf() gives -1 when no heading is "name", and readLines() then leaves the names null.
    if (columns.named)
        columns.name = first.indexOf(QRegularExpression(QStringLiteral("^name$"), QRegularExpression::CaseInsensitiveOption));
    return columns;
}

} // namespace

bool RecipientFile::read(const QString &path, QStringList *errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors->append(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return readLines(path, lines, errors);
}

bool RecipientFile::readLines(const QString &path, const QStringList &lines, QStringList *errors)
{
    m_recipients.clear();
    m_duplicates = 0;
    qsizetype first = 0;
    while (first < lines.size() && lines[first].trimmed().isEmpty())
        ++first;
    const Columns columns = first < lines.size() ? columnsOf(fieldsOf(lines[first])) : Columns{};
    QSet<QString> seen;
    for (qsizetype i = columns.named ? first + 1 : first; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QStringList fields = fieldsOf(lines[i]);
        // value() gives an empty text for a row with too few fields, which clean() then refuses.
        const QString typed = fields.value(columns.number);
        QString number;
        // clean() allows commas inside a list, but a quoted field such as "111,222" is two
        // numbers, not one.
        if (!RecipientCheck::clean(typed, number) || number.contains(QLatin1Char(','))) {
            errors->append(QStringLiteral("%1 line %2: \"%3\" is not a mobile number in international form (digits only)")
                               .arg(path)
                               .arg(i + 1)
                               .arg(typed));
            continue;
        }
        // Compares cleaned numbers, so "111 222" repeats "111222".
        if (seen.contains(number)) {
            ++m_duplicates;
            continue;
        }
        seen.insert(number);
        m_recipients.append({number, columns.name >= 0 ? fields.value(columns.name) : QString()});
    }
    // Entries already in errors on entry also make the read fail, so the caller has to pass an
    // empty list.
    if (errors->isEmpty() && m_recipients.isEmpty())
        errors->append(QStringLiteral("%1 holds no number").arg(path));
    if (!errors->isEmpty())
        m_recipients.clear();
    return errors->isEmpty();
}
