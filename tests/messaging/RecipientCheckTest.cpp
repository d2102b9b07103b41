/*
 * Checks RecipientCheck::clean, which returns whether a typed recipient list is usable and hands
 * the cleaned text back through its second argument, even when it refuses the list.
 */
#include "messaging/RecipientCheck.h"

#include <gtest/gtest.h>

TEST(RecipientCheckTest, CleansAndChecksTheTypedNumbers)
{
    const struct {
        const char *typed;
        bool valid;
        const char *cleaned;
    } cases[] = {
        {" 447700900001 , 447700900002 ,", true, "447700900001,447700900002"},
        {",,,447700900001,,", true, "447700900001"},
        {"447700900001,,447700900002", true, "447700900001,,447700900002"},
        {"+447700900001", false, "+447700900001"},
        {"44 77a", false, "4477a"},
        {"4477\t1", false, "4477\t1"},
        {"", false, ""},
        // Nothing but blanks and commas leaves no recipient at all.
        {"  , ,  ", false, ""},
    };
    for (const auto &c : cases) {
        // Starting from a filled text makes a call that leaves its output untouched fail, also
        // where an empty result is expected.
        QString cleaned = QStringLiteral("stale");
        EXPECT_EQ(RecipientCheck::clean(QString::fromUtf8(c.typed), cleaned), c.valid) << c.typed;
        EXPECT_EQ(cleaned, QString::fromUtf8(c.cleaned)) << c.typed;
    }
}
