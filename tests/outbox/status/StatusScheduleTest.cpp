/*
 * Checks when the state of an accepted part is asked for next. Marks are counted from acceptance,
 * at intervals that double up to a longest one. One test walks the series by feeding each mark
 * back as the last question; the other tries questions asked early, late or not at all.
 */
#include "outbox/status/StatusSchedule.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kAccepted = QDateTime::fromString(QStringLiteral("2026-03-01T12:00:00.000Z"), Qt::ISODateWithMs);

// The marks, in seconds after acceptance, a part is asked at when each question is asked
// right at its mark.
QList<qint64> marks(const StatusSchedule &schedule)
{
    QList<qint64> seconds;
    QDateTime asked;
    for (QDateTime at = schedule.next(kAccepted, asked); at.isValid(); at = schedule.next(kAccepted, asked)) {
        seconds.append(kAccepted.secsTo(at));
        asked = at;
    }
    return seconds;
}

} // namespace

TEST(StatusScheduleTest, IntervalsDoubleUpToTheLongestAndEndAfterADay)
{
    const QList<qint64> all = marks(StatusSchedule());
    ASSERT_GE(all.size(), 10);
    // The steps 5, 10, 20 up to 320 reach 635; the next would be 640, so it is held at 600 and
    // gives 1235.
    EXPECT_EQ(all.mid(0, 9), (QList<qint64>{5, 15, 35, 75, 155, 315, 635, 1235, 1835}));
    for (qsizetype i = 8; i < all.size(); ++i)
        EXPECT_EQ(all[i] - all[i - 1], 600);
    EXPECT_LE(all.last(), 24 * 3600);
    // The last mark is 635 + 142 * 600 = 85835; one more step would be 86435, past 86400.
    EXPECT_GT(all.last() + 600, 24 * 3600);

    // In milliseconds: steps of 1, 2, 4, 4, 4 and 4 seconds; a mark at 23 would pass the end at
    // 20.
    StatusSchedule short_{1000, 4000, 20000};
    EXPECT_EQ(marks(short_), (QList<qint64>{1, 3, 7, 11, 15, 19}));
}

TEST(StatusScheduleTest, NextMarkFollowsTheLastQuestionWhenEverItWasAsked)
{
    const StatusSchedule schedule;
    struct Case
    {
        const char *name;
        QDateTime asked;
        qint64 expected; // seconds after acceptance; -1: none
    };
    // Late questions do not shift the marks: 10801 seconds leads to 635 + 17 * 600 = 10835.
    const Case cases[] = {
        {"never asked", QDateTime(), 5},
        {"asked before the first mark", kAccepted.addSecs(2), 5},
        {"asked at the first mark", kAccepted.addSecs(5), 15},
        {"asked late, between marks", kAccepted.addSecs(50), 75},
        {"asked a little after a mark", kAccepted.addMSecs(35001), 75},
        {"asked hours later", kAccepted.addSecs(3 * 3600 + 1), 3 * 3600 + 35},
        {"asked after the last mark", kAccepted.addSecs(24 * 3600), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime next = schedule.next(kAccepted, c.asked);
        if (c.expected < 0)
            EXPECT_FALSE(next.isValid());
        else
            EXPECT_EQ(kAccepted.secsTo(next), c.expected);
    }
    EXPECT_FALSE(schedule.next(QDateTime(), QDateTime()).isValid());
}
