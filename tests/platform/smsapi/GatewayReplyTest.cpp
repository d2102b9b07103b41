/*
 * Checks how CGatewayReply takes apart the gateway's plain-text reply lines: error lines with a
 * code and a description, id lines, and status lines. Error lines are tested twice, first against
 * a table of written-out results and then against a regular expression on thousands of random
 * lines. parse() and reference() bring both readings to the same optional ParsedError, and
 * describe() turns that into text for comparison. Id and status lines share one table, in which a
 * line counts as one kind, the other or neither.
 */
#include "platform/smsapi/GatewayReply.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <optional>
#include <random>

namespace {

struct ParsedError
{
    qint32 number = 0;
    QString text;
    bool operator==(const ParsedError &) const = default;
};

// Folds the bool and the two out-parameters into one value, so a refused line and its outputs
// can't be mixed up. On failure the outputs are dropped, so these tests demand nothing of what
// parseError leaves in them.
std::optional<ParsedError> parse(const QString &line)
{
    ParsedError result;
    if (!CGatewayReply::parseError(line, &result.number, &result.text))
        return std::nullopt;
    return result;
}

// The reading error lines always had: the parser must agree with it on every line.
std::optional<ParsedError> reference(const QString &line)
{
    // The description group is lazy, so it ends at the first place where an optional " To: word"
    // tail reaches the end of the line. For "a To: 1 To: 2" the first "To:" can't be that tail, as
    // more words follow, so the description is "a To: 1". Without Unicode properties switched on,
    // \d takes ASCII digits and \s takes no U+00A0.
    static const QRegularExpression form(QStringLiteral("^ERR:\\s*(\\d{1,9})\\s*,\\s*(.*?)(\\s+To:\\s*\\S*)?$"));
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return ParsedError{match.captured(1).toInt(), match.captured(2)};
}

// A number comes first for a parsed line, so that text can't equal the one for a refused line. The
// brackets make leading and trailing blanks of the description visible when a comparison fails.
std::string describe(const std::optional<ParsedError> &parsed)
{
    return parsed ? std::to_string(parsed->number) + " [" + parsed->text.toStdString() + "]" : "not an error line";
}

} // namespace

TEST(GatewayReplyTest, ParseErrorReadsCodeAndDescription)
{
    // Used for long blank runs in four places: inside a description, before the "To:" tail, around
    // the code, and where the comma is absent. These lines go to parse() alone, with their results
    // written out in the table.
    const QString spaces(60000, QLatin1Char(' '));
    struct Case
    {
        QString line;
        std::optional<ParsedError> expected;
    };
    // The tail is dropped when whitespace stands before "To:" and at most one word follows up to
    // the end. "7, To: 1" keeps it, because the blank after the comma is already used up; "a To: 1
    // " keeps it because of the final blank. The code may have nine digits but not ten.
    const Case cases[] = {
        {"ERR: 001, Authentication failed", ParsedError{1, "Authentication failed"}},
        {"ERR: 114, Cannot route message To: 447700900002", ParsedError{114, "Cannot route message"}},
        {"ERR:114,Cannot route", ParsedError{114, "Cannot route"}},
        {"ERR: 5 ,\tx  y", ParsedError{5, "x  y"}},
        {"ERR: 123456789, nine digits", ParsedError{123456789, "nine digits"}},
        {"ERR: 7,", ParsedError{7, ""}},
        {"ERR: 7,   ", ParsedError{7, ""}},
        {"ERR: 7, To: 1", ParsedError{7, "To: 1"}},
        {"ERR: 7, a To:", ParsedError{7, "a"}},
        {"ERR: 7, a To:   ", ParsedError{7, "a"}},
        {"ERR: 7, a To:99", ParsedError{7, "a"}},
        {"ERR: 7, a\tTo:\t99", ParsedError{7, "a"}},
        {"ERR: 7, a To: 1 To: 2", ParsedError{7, "a To: 1"}},
        {"ERR: 7, a To: 1 2", ParsedError{7, "a To: 1 2"}},
        {"ERR: 7, a To: 1 ", ParsedError{7, "a To: 1 "}},
        {"ERR: 7, a Tox: 1", ParsedError{7, "a Tox: 1"}},
        {"ERR: 7,\u00a0x", ParsedError{7, "\u00a0x"}},
        {"ERR: broken", std::nullopt},
        {"ERR: 12 no comma", std::nullopt},
        {"ERR: , missing code", std::nullopt},
        {"ERR: 1a, letters", std::nullopt},
        {"ERR: -1, negative", std::nullopt},
        {"ERR: 1234567890, ten digits", std::nullopt},
        {"ERR: \u0663, another script's digit", std::nullopt},
        {"err: 7, lower case", std::nullopt},
        {" ERR: 7, leading space", std::nullopt},
        {"ERR: 1, a" + spaces + "b", ParsedError{1, "a" + spaces + "b"}},
        {"ERR: 1, a" + spaces + "To: 5", ParsedError{1, "a"}},
        {"ERR:" + spaces + "2" + spaces + "," + spaces + "c", ParsedError{2, "c"}},
        {"ERR: 3" + spaces, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describe(parse(c.line)), describe(c.expected)) << c.line.left(60).toStdString();
}

TEST(GatewayReplyTest, ParseErrorAgreesWithTheEarlierReadingOnMixedLines)
{
    // Mixes whole tokens with fragments of them, blanks that count as whitespace with U+00A0,
    // which doesn't, and a ten-digit number that is one digit too long for a code.
    const QStringList pieces = {"ERR:", "ERR: ", " ", "  ", "\t", "\r", "\v", "0", "42", "1234567890", ",",
                                "To:", "To", ":", "T", "x", "desc", "\u00a0", "\u00e9", "ID:"};
    // The fixed seed gives the same lines on each run with a given standard library, so a failure
    // can be repeated.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(0, 9);
    std::uniform_int_distribution<qsizetype> pick(0, pieces.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        // Even rounds start with the prefix. Without it only about one line in ten would begin
        // like an error line, since 2 of the 20 pieces do, and the rest would be refused at once.
        QString line = round % 2 == 0 ? QStringLiteral("ERR:") : QString();
        for (int n = length(random); n > 0; --n)
            line += pieces[pick(random)];
        ASSERT_EQ(describe(parse(line)), describe(reference(line))) << line.toStdString();
    }
}

TEST(GatewayReplyTest, IdAndStatusLinesAreReadWordByWord)
{
    struct Case
    {
        QString line;
        bool isId;
        QString id;
        // A null string means that the line names no recipient, which callers can tell from an
        // empty one.
        QString number;
        bool isStatus;
        QString status;
    };
    const QString longId(50000, QLatin1Char('a'));
    const Case cases[] = {
        {"ID: 5a0be3fa", true, "5a0be3fa", QString(), false, ""},
        {"ID:5a0be3fa To: 447700900001", true, "5a0be3fa", "447700900001", false, ""},
        {"ID: 5a0be3fa\tTo:  447700900001", true, "5a0be3fa", "447700900001", false, ""},
        {"ID: 5a0be3fa Status: 004", false, "", "", true, "004"},
        {"ID: " + longId + " Status: 010", false, "", "", true, "010"},
        {"ID: 5a0be3fa Status: 4", false, "", "", false, ""},
        {"ID: 5a0be3fa Status: 0044", false, "", "", false, ""},
        {"ID: 5a0be3fa Status: 0x4", false, "", "", false, ""},
        {QStringLiteral("ID: 5a0be3fa Status: 00\u0664"), false, "", "", false, ""},
        {"ID: 5a0be3fa Status: 004 Charge: 1", false, "", "", false, ""},
        {"ID: 5a0be3fa status: 004", false, "", "", false, ""},
        {"ID: 5a0be3fa To:", false, "", "", false, ""},
        {"ID: 5a0be3fa From: 1", false, "", "", false, ""},
        {"ID:", false, "", "", false, ""},
        {"Id: 5a0be3fa", false, "", "", false, ""},
        {"ERR: 103, Unknown API message ID", false, "", "", false, ""},
        {"Status: 004", false, "", "", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.left(60).toStdString());
        QString id;
        // Filled beforehand so that a parser that leaves the number alone on a line without "To:"
        // fails: the result must be reset to null.
        QString number = QStringLiteral("untouched");
        ASSERT_EQ(CGatewayReply::parseId(c.line, &id, &number), c.isId);
        if (c.isId) {
            EXPECT_EQ(id, c.id);
            EXPECT_EQ(number, c.number);
            // QString's == treats null and empty as equal, so the line above would accept either.
            // This check tells them apart.
            EXPECT_EQ(number.isNull(), c.number.isNull());
        }
        QString status;
        ASSERT_EQ(CGatewayReply::parseStatus(c.line, &id, &status), c.isStatus);
        if (c.isStatus) {
            EXPECT_EQ(status, c.status);
        }
    }
    // The table compares the status but not the id that parseStatus gives, so one long id is
    // checked here in full.
    QString id;
    QString status;
    ASSERT_TRUE(CGatewayReply::parseStatus("ID: " + longId + " Status: 010", &id, &status));
    EXPECT_EQ(id, longId);
}
