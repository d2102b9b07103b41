#include "shared/ControlCharacters.h"

#include <gtest/gtest.h>

TEST(ControlCharactersTest, ControlsBecomeEscapesAndTheRestStays)
{
    const struct
    {
        // A backslash already in the text is not doubled, as the path row shows.
        QString text;
        const char *escaped;
    } cases[] = {
        {QStringLiteral("Hello there"), "Hello there"},
        {QStringLiteral("a\r\n17/12/26,10:45>>forged 0"), "a\\r\\n17/12/26,10:45>>forged 0"},
        {QStringLiteral("\tx\x1b]0;title\x07"), "\\tx\\x1b]0;title\\x07"},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("del\x7f"), "nul\\x00del\\x7f"},
        {QString(QChar(0x9b)) + QStringLiteral("2J"), "\\x9b2J"}, // the one-character CSI
        {QStringLiteral("line") + QChar(0x2028) + QStringLiteral("para") + QChar(0x2029), "line\\u2028para\\u2029"},
        {QStringLiteral("C:\\dir\\Zoë ¡€"), "C:\\dir\\Zoë ¡€"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ControlCharacters::escaped(c.text).toStdString(), c.escaped) << c.escaped;
}
