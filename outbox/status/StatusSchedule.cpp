/*
 * Walks the marks from acceptance onwards to the first one after the last question.
 */
#include "outbox/status/StatusSchedule.h"

#include <algorithm>

QDateTime StatusSchedule::next(const QDateTime &accepted, const QDateTime &asked) const
{
    // A step of zero would keep the loop below on one mark for ever.
    if (!accepted.isValid() || firstMs <= 0)
        return QDateTime();
    qint64 offset = firstMs;
    qint64 interval = firstMs;
    while (offset <= giveUpMs) {
        const QDateTime mark = accepted.addMSecs(offset);
        if (!asked.isValid() || mark > asked)
            return mark;
        // The default marks fall 5, 15, 35 and 75 seconds after acceptance, and so on.
        interval = std::min(interval * 2, longestMs);
        offset += interval;
    }
    return QDateTime();
}
