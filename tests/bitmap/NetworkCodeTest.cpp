/*
 * Covers network codes held as two digit strings and made from text, from numbers or directly from
 * the strings. Leading zeros are part of a code, so 026 and 26 differ. Whether a code fits an
 * operator logo is checked apart from whether its text is valid.
 */
#include "bitmap/NetworkCode.h"

#include <gtest/gtest.h>

TEST(NetworkCodeTest, CodesAreDigitStringsSoLeadingZerosNameAnotherNetwork)
{
    // Valid text is three digits, one space and two or three digits; only a two-digit second part
    // fits a logo. `31O 26` has a letter O in place of a zero.
    const struct
    {
        const char *text;
        bool valid;
        bool fitsLogo;
    } cases[] = {
        {"310 26", true, true},   {"310 026", true, false}, {"310 260", true, false}, {"001 01", true, true},
        {"31 26", false, false},  {"3100 26", false, false}, {"310 6", false, false},  {"310 2600", false, false},
        {"310  26", false, false}, {"310-26", false, false},  {"31O 26", false, false}, {"", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<NetworkCode> code = NetworkCode::fromText(QString::fromLatin1(c.text));
        ASSERT_EQ(code.has_value(), c.valid);
        if (code) {
            EXPECT_EQ(code->text(), QString::fromLatin1(c.text));
            EXPECT_EQ(code->fitsLogo(), c.fitsLogo);
            EXPECT_EQ(code->logoRefusal().isEmpty(), c.fitsLogo);
        }
    }
    EXPECT_NE(NetworkCode::fromText(QStringLiteral("310 026")), NetworkCode::fromText(QStringLiteral("310 26")));
}

TEST(NetworkCodeTest, TheNumbersOfALogoFileGetTheirLeadingZeros)
{
    // The first number is padded to three digits and the second to two, so 244 and 5 give `244
    // 05`. Too large a number is kept, not cut: 1000 gives four digits, which do not fit a logo.
    const struct
    {
        int mcc;
        int mnc;
        const char *text;
        bool fitsLogo;
    } cases[] = {
        {244, 5, "244 05", true}, {1, 0, "001 00", true}, {310, 260, "310 260", false}, {1000, 1, "1000 01", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const NetworkCode code = NetworkCode::fromNumbers(c.mcc, c.mnc);
        EXPECT_EQ(code.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(code.fitsLogo(), c.fitsLogo);
    }
    // Only the pair 0, 0 is tested as unset; a zero first number with 1 behind it is a code.
    EXPECT_TRUE(NetworkCode::fromNumbers(0, 0).isUnset());
    EXPECT_FALSE(NetworkCode::fromNumbers(0, 1).isUnset());
}

TEST(NetworkCodeTest, TheRefusalNamesTheOperatorAndItsCode)
{
    const NetworkCode code{QStringLiteral("310"), QStringLiteral("026")};
    const QString reason = QStringLiteral(" cannot get an operator logo: its network code (MNC) 026 has 3 digits, and an "
                                          "operator logo carries 2");
    EXPECT_EQ(code.logoRefusal(), QStringLiteral("network 310 026") + reason);
    EXPECT_EQ(code.logoRefusal(QStringLiteral("T-Mobile")), QStringLiteral("T-Mobile (network 310 026)") + reason);
    // A name that already carries the code in parentheses does not get it a second time.
    EXPECT_EQ(code.logoRefusal(QStringLiteral("T-Mobile (310 026)")), QStringLiteral("T-Mobile (310 026)") + reason);
    // Built directly from strings, a code can hold four digits, which fromText() would turn down.
    const NetworkCode invalid{QStringLiteral("310"), QStringLiteral("0260")};
    EXPECT_TRUE(invalid.logoRefusal().startsWith(QStringLiteral("network 310 0260 cannot get an operator logo")));
}
