/*
 * Checks a counted budget that hands out reservations: a request above the limit is refused, one
 * that does not fit yet blocks, and a reservation returns its share when it is destroyed.
 */
#include "editor/photo/DecodeBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(DecodeBudgetTest, MoreThanTheLimitIsRefusedAtOnce)
{
    DecodeBudget budget(100);
    EXPECT_FALSE(budget.reserve(101).granted());
    const DecodeBudget::Reservation all = budget.reserve(100);
    EXPECT_TRUE(all.granted());
    EXPECT_EQ(budget.inUse(), 100);
}

TEST(DecodeBudgetTest, DecodesTogetherWaitUntilTheyFitAndGiveBackWhenDone)
{
    DecodeBudget budget(100);
    std::atomic<bool> second = false;
    std::thread other;
    {
        // Held in an inner scope so that its 60 come back before join(); joining while it lived
        // would wait forever on the blocked thread.
        const DecodeBudget::Reservation first = budget.reserve(60);
        other = std::thread([&] {
            const DecodeBudget::Reservation mine = budget.reserve(60);
            second = mine.granted();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(second); // 60 + 60 would pass the limit: it waits
        EXPECT_EQ(budget.inUse(), 60);
    }
    other.join();
    EXPECT_TRUE(second);
    EXPECT_EQ(budget.inUse(), 0);
}
