/*
 * Checks how many SMS parts a text needs and how it converts to single bytes and back. A table
 * runs each text through the choice of coding and then the count of parts; the second test fixes
 * which characters the code page can hold, since one outside it moves the whole text to UCS-2.
 */
#include "platform/smstext/SmsText.h"

#include <gtest/gtest.h>

namespace {

QString times(qsizetype n, const QString &piece)
{
    return piece.repeated(n);
}

} // namespace

TEST(SmsTextTest, PartsAreCountedInTheUnitsTheTextGoesOutIn)
{
    const QString a = QStringLiteral("a");
    const QString zhe = QStringLiteral("\u0416");
    const QString smile = QStringLiteral("\U0001F600"); // two UTF-16 units
    // A text sent alone holds 160 septets or 70 UTF-16 units, but each part of a longer one only
    // 153 or 67.
    const struct
    {
        const char *name;
        QString text;
        SmsText::Coding coding;
        // Uncut characters can cost a part: 66 + 2 + 66 units is exactly 2 * 67, yet the pair does
        // not fit the one unit left in the first part, so the split is 66, 67 and 1.
        int parts;
    } cases[] = {
        {"empty", QString(), SmsText::Coding::CodePage, 1},
        {"160 septets", times(160, a), SmsText::Coding::CodePage, 1},
        {"161 septets", times(161, a), SmsText::Coding::CodePage, 2},
        {"an escape makes 161", times(159, a) + QLatin1Char('['), SmsText::Coding::CodePage, 2},
        {"the euro sign escaped", times(159, a) + QChar(0x20AC), SmsText::Coding::CodePage, 2},
        {"80 escapes", times(80, QStringLiteral("{")), SmsText::Coding::CodePage, 1},
        {"306 septets in two parts", times(153, a) + times(153, a), SmsText::Coding::CodePage, 2},
        // 306 septets too, but the escape would straddle the first two parts.
        {"an escape is not cut", times(152, a) + QLatin1Char('~') + times(152, a), SmsText::Coding::CodePage, 3},
        {"70 units", times(70, zhe), SmsText::Coding::Ucs2, 1},
        {"71 units", times(71, zhe), SmsText::Coding::Ucs2, 2},
        {"a surrogate pair is not cut", times(66, zhe) + smile + times(66, zhe), SmsText::Coding::Ucs2, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SmsText::coding(c.text, false), c.coding);
        EXPECT_EQ(SmsText::parts(c.text, c.coding), c.parts);
    }
}

TEST(SmsTextTest, TheCodePageIsLatin1WithTheEuroSignAt0x80)
{
    const QString text = QStringLiteral("\u20AC 5\u00A0[\u00FF]");
    ASSERT_TRUE(SmsText::fitsCodePage(text));
    const QByteArray bytes = SmsText::toCodePage(text);
    EXPECT_EQ(bytes, QByteArray("\x80 5\xA0[\xFF]"));
    EXPECT_EQ(SmsText::fromCodePage(bytes), text);

    // U+0080 has no byte of its own because 0x80 is taken by the euro sign.
    for (const char16_t c : {u'\u0080', u'\u009F', u'\u0100', u'\u2026'}) {
        SCOPED_TRACE(int(c));
        EXPECT_FALSE(SmsText::fitsCodePage(QString(QChar(c))));
        EXPECT_EQ(SmsText::coding(QString(QChar(c)), false), SmsText::Coding::Ucs2);
    }
    // The flag forces UCS-2 even for a text that fits the code page.
    EXPECT_EQ(SmsText::coding(QStringLiteral("Hi"), true), SmsText::Coding::Ucs2);
}
