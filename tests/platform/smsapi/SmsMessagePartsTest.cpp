/*
 * Checks the form fields that CSmsMessageParts::build makes from a message before it goes to the
 * gateway. A text stays one form, whose "concat" field gives the number of SMS it needs and whose
 * "unicode" field marks hex-coded UCS-2. Picture data is cut into several forms, each with a "udh"
 * header that numbers it. The tests look the values up by name through field().
 */
#include "platform/smsapi/SmsMessageParts.h"

#include "platform/smsapi/Sms.h"

#include <gtest/gtest.h>

namespace {

// Gives the first value under the name. A name that isn't there gives a null array, which compares
// equal to an empty one, so QByteArray() in the tables stands for a field that is absent or empty.
QByteArray field(const SmsForm &form, const QString &name)
{
    for (const auto &[key, value] : form)
        if (key == name)
            return value;
    return QByteArray();
}

} // namespace

TEST(SmsMessagePartsTest, LongTextsAskForConcatenation)
{
    // With one character from the extension table this makes 159 + 2 = 161 septets, one too many
    // for a single SMS, although the text has just 160 characters.
    const QString a159(159, QLatin1Char('a'));
    // The limits are 160 septets or 70 UCS-2 units for a single SMS. Joined parts hold 153 septets
    // each, so two take 306 and the 307th character asks for a third.
    const struct
    {
        QString text;
        QByteArray concat;
    } cases[] = {
        {QString(160, QLatin1Char('a')), QByteArray()},
        {QString(161, QLatin1Char('a')), "2"},
        {QString(307, QLatin1Char('a')), "3"},
        {QString(70, QChar(0x0416)), QByteArray()},
        {QString(71, QChar(0x0416)), "2"},
        // Characters of the GSM alphabet's extension table take two septets.
        {a159 + QLatin1Char('['), "2"},
        {QString(80, QLatin1Char('|')), QByteArray()},
        {QString(81, QLatin1Char('|')), "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QList<SmsForm> parts;
        QString error;
        ASSERT_TRUE(CSmsMessageParts::build(CSms::kTypeText, c.text, false, &parts, &error));
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(field(parts[0], QStringLiteral("concat")), c.concat);
    }
}

// The gateway's 8-bit code page has the euro sign at 0x80; only what it cannot hold, or a
// text asked for in Unicode, goes as UCS-2.
TEST(SmsMessagePartsTest, TextsGoInTheCodePageUnlessItCannotHoldThem)
{
    const QString a159(159, QLatin1Char('a'));
    const struct
    {
        QString text;
        bool unicode;
        // The bytes as they go out: one per character in the code page, or four hex digits per
        // UTF-16 unit. U+0080 has to go as UCS-2 because the byte 0x80 already means the euro
        // sign. One literal is split before an "e" because a hex escape would take that letter as
        // a further digit.
        QByteArray sent;
        QByteArray unicodeField;
        QByteArray concat;
    } cases[] = {
        {a159 + QChar(0x20AC), false, a159.toLatin1() + '\x80', QByteArray(), "2"},
        {QStringLiteral("Gr\u00fc\u00dfe\u00a010 \u20ac"), false, "Gr\xfc\xdf" "e\xa0" "10 \x80", QByteArray(), QByteArray()},
        {QStringLiteral("\u0416\u20ac"), false, "041620AC", "1", QByteArray()},
        {QString(QChar(0x0080)), false, "0080", "1", QByteArray()},
        {QStringLiteral("Hi"), true, "00480069", "1", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        QList<SmsForm> parts;
        QString error;
        ASSERT_TRUE(CSmsMessageParts::build(CSms::kTypeText, c.text, c.unicode, &parts, &error));
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(field(parts[0], QStringLiteral("text")), c.sent);
        EXPECT_EQ(field(parts[0], QStringLiteral("unicode")), c.unicodeField);
        EXPECT_EQ(field(parts[0], QStringLiteral("concat")), c.concat);
    }
}

TEST(SmsMessagePartsTest, PictureDataIsCutIntoChunksOfAtMost128Bytes)
{
    const struct
    {
        // Counted in bytes, each being two hex digits of the data. 265 bytes give 128 + 128 + 9,
        // so three parts; 128 * 255 is the most that a one-byte part count can number.
        qsizetype bytes;
        int parts;
    } cases[] = {{1, 1}, {128, 1}, {129, 2}, {256, 2}, {265, 3}, {128 * 255, 255}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        QString data;
        // The values run from 0x10 to 0xEF, so each byte prints as exactly two digits. The cycle
        // of 224 doesn't line up with 128, so neighbouring chunks differ and a swapped pair would
        // show in the joined data.
        for (qsizetype i = 0; i < c.bytes; ++i)
            data += QString::number(0x10 + i % 0xE0, 16);
        QList<SmsForm> parts;
        QString error;
        ASSERT_TRUE(CSmsMessageParts::build(CSms::kTypePictureMessage, data, false, &parts, &error));
        ASSERT_EQ(parts.size(), c.parts);
        QByteArray joined;
        for (int i = 0; i < parts.size(); ++i) {
            const QByteArray udh = field(parts[i], QStringLiteral("udh"));
            EXPECT_EQ(udh.left(18), "0B0504158A00000003");
            // The two digits after the fixed start are the reference, which must be the same in
            // all parts of one message.
            EXPECT_EQ(udh.mid(18, 2), field(parts[0], QStringLiteral("udh")).mid(18, 2));
            // The last two bytes are the part count and the part number, counted from one: the
            // second of three parts reads 0302.
            EXPECT_EQ(udh.mid(20).toInt(nullptr, 16), (c.parts << 8) | (i + 1));
            EXPECT_LE(field(parts[i], QStringLiteral("data")).size(), 256);
            joined += field(parts[i], QStringLiteral("data"));
        }
        EXPECT_EQ(joined, data.toLatin1());
    }
    QList<SmsForm> parts;
    QString error;
    // One byte more than 255 full parts would need a 256th, so the build must fail and say why.
    EXPECT_FALSE(CSmsMessageParts::build(CSms::kTypePictureMessage, QString(2 * (128 * 255 + 1), QLatin1Char('0')), false,
                                         &parts, &error));
    EXPECT_FALSE(error.isEmpty());
}
