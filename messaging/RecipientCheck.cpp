/*
 * Strips typed recipient numbers of blanks and outer commas, then tests the remaining characters:
 * " 111, 222 ," becomes "111,222" and passes.
 */
#include "messaging/RecipientCheck.h"

#include <algorithm>

bool RecipientCheck::clean(const QString &typed, QString &cleaned)
{
    cleaned = typed;
    cleaned.remove(QLatin1Char(' '));
    qsizetype first = 0;
    qsizetype end = cleaned.size();
    while (first < end && cleaned.at(first) == QLatin1Char(','))
        ++first;
    while (end > first && cleaned.at(end - 1) == QLatin1Char(','))
        --end;
    cleaned = cleaned.mid(first, end - first);
    if (typed.isEmpty() || cleaned.isEmpty())
        return false;
    // QChar::isDigit() would also let through digits of other scripts.
    return std::all_of(cleaned.cbegin(), cleaned.cend(), [](QChar c) {
        return c == QLatin1Char(',') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}
