#pragma once

#include <QDateTime>

// When the gateway is asked about a part it accepted: `firstMs` after it was accepted,
// then after intervals that double from `firstMs` up to `longestMs`, for as long as
// `giveUpMs` after it was accepted; after that no more. The times fall on the same marks
// whenever they are asked for, so a poller that starts again keeps to them.
struct StatusSchedule
{
    qint64 firstMs = 5 * 1000;
    qint64 longestMs = 10 * 60 * 1000;
    qint64 giveUpMs = 24 * 60 * 60 * 1000;

    // The first mark after `asked` (any mark, when `asked` is invalid) for a part accepted at
    // `accepted`; invalid when the schedule has ended or `accepted` is invalid.
    QDateTime next(const QDateTime &accepted, const QDateTime &asked) const;
};
