/*
 * Checks how PluginMessage turns a send record into the values handed to the SMS component.
 * fromRecord() cleans the recipients, sender and payload, sets the message type by kind and fills
 * only the fields that kind uses; networkCodes() works out an operator logo's two codes, and
 * arguments() lays the result out as a list of typed values. Fields without a value must be empty
 * but not null, which needs a check of its own because QString treats the two as equal in
 * comparisons.
 */
#include "gateway/PluginMessage.h"

#include "messaging/SendMsgData.h"

#include <gtest/gtest.h>

namespace {

// Gives every record the same sender and payload, so a test sets only the fields it is about.
CSendMsgData record(CSendMsgData::Kind kind, const QString &recipients)
{
    CSendMsgData data;
    data.kind = kind;
    data.recipients = recipients;
    data.sender = QStringLiteral("Vantiro");
    data.payload = QStringLiteral("Hello");
    return data;
}

} // namespace

TEST(PluginMessageTest, RecipientsAreCleanedAndTheirCommasCounted)
{
    // total is the number of commas and not of recipients: one number gives 0 and three give 2.
    struct Case {
        const char *given;
        const char *sent;
        qint16 total;
    };
    const Case cases[] = {
        {"923001234567,923007654321,447700900001", "923001234567,923007654321,447700900001", 2},
        {"447700900001", "447700900001", 0},
        // Leading blanks, then trailing line feeds, then trailing blanks go; every comma
        // counts, trailing ones included, which are then dropped.
        {"  447700900001,447700900002,\n\n", "447700900001,447700900002", 2},
        {"447700900001,,447700900002 ", "447700900001,,447700900002", 2},
        {",,,", "", 3},
        // Only the ends are cleaned.
        {"447700900001, 447700900002", "447700900001, 447700900002", 1},
    };
    // In the third row the two leading blanks go, then the two line feeds, then the comma they
    // leave at the end. Both commas were counted before that, so the total is 2 although one is
    // sent.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        const PluginMessage message = PluginMessage::fromRecord(record(CSendMsgData::Kind::TextSms, QString::fromLatin1(c.given)));
        EXPECT_EQ(message.recipients, QString::fromLatin1(c.sent));
        EXPECT_FALSE(message.recipients.isNull());
        EXPECT_EQ(message.totalRecips, c.total);
    }
}

TEST(PluginMessageTest, EachKindGetsItsMessageTypeAndOnlyItsOwnFields)
{
    // Each record also fills fields that its kind does not use, so the empty expectations below
    // show that they were dropped and not merely never set.
    CSendMsgData logo = record(CSendMsgData::Kind::OperatorLogo, QStringLiteral("447700900001"));
    logo.countryCode = QStringLiteral("GB");
    logo.networkCode = QStringLiteral("234 15");
    logo.pictureText = QStringLiteral("not sent");
    CSendMsgData picture = record(CSendMsgData::Kind::PictureMessage, QStringLiteral("447700900001"));
    picture.pictureText = QStringLiteral("See you");
    picture.networkCode = QStringLiteral("234 15");
    CSendMsgData text = record(CSendMsgData::Kind::TextSms, QStringLiteral("447700900001"));
    text.pictureText = QStringLiteral("not sent");
    text.countryCode = QStringLiteral("Pakistan");
    text.networkCode = QStringLiteral("U-Fone");

    // data refers to the records above and does not copy them, so they have to outlive the table.
    struct Case {
        const CSendMsgData &data;
        qint16 msgType;
        const char *country;
        const char *network;
        const char *pictureText;
    };
    // The logo's country comes out as 234 although its record says GB, because the network text
    // "234 15" supplies both codes.
    const Case cases[] = {
        {logo, 50, "234", "15", ""},
        {picture, 45, "", "", "See you"},
        {text, 40, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.msgType);
        const PluginMessage message = PluginMessage::fromRecord(c.data);
        EXPECT_EQ(message.msgType, c.msgType);
        EXPECT_EQ(message.countryCode, QString::fromLatin1(c.country));
        EXPECT_EQ(message.networkCode, QString::fromLatin1(c.network));
        EXPECT_EQ(message.pictureText, QString::fromLatin1(c.pictureText));
        // Unused fields are present and empty, never absent.
        EXPECT_FALSE(message.countryCode.isNull());
        EXPECT_FALSE(message.networkCode.isNull());
        EXPECT_FALSE(message.pictureText.isNull());
    }
}

TEST(PluginMessageTest, SenderAndPayloadLoseOnlyTheirGivenEnds)
{
    CSendMsgData data = record(CSendMsgData::Kind::TextSms, QStringLiteral("447700900001"));
    // The sender loses its leading blanks and its line feeds, but keeps the blank that stood
    // before them. The payload loses only the line feeds, so its leading blank stays as part of
    // the text.
    data.sender = QStringLiteral("  Vantiro Shop \n\n");
    data.payload = QStringLiteral(" Hi there \n\n");
    const PluginMessage message = PluginMessage::fromRecord(data);
    EXPECT_EQ(message.sender, QStringLiteral("Vantiro Shop "));
    EXPECT_EQ(message.data, QStringLiteral(" Hi there "));

    // A record with nothing set must still give strings that are present.
    const PluginMessage empty = PluginMessage::fromRecord(CSendMsgData{});
    EXPECT_FALSE(empty.sender.isNull());
    EXPECT_FALSE(empty.data.isNull());
    EXPECT_FALSE(empty.recipients.isNull());
}

TEST(PluginMessageTest, OperatorLogoCodesComeFromMccMncOrTheKnownNames)
{
    struct Case {
        const char *country;
        const char *network;
        const char *countryCode;
        const char *networkCode;
    };
    // Names are matched without regard to case or trailing white space, and country and network
    // are looked up separately: India with Mobilink gives no country but still 01. The numeric
    // form needs three digits, one space and two or three digits. White space may follow it, as in
    // "234 15 \n", but not come before it.
    const Case cases[] = {
        {"pakistan ", "U-FONE", "410", "03"},
        {"Pakistan", "Mobilink", "410", "01"},
        {"Pakistan \n ", "u-fone \n ", "410", "03"},
        {"Pakistan", "Telenor", "410", ""},
        {"India", "Mobilink", "", "01"},
        {"India", "Airtel", "", ""},
        // "MCC MNC" operator codes give their own numbers, whatever the country's code.
        {"GB", "234 15", "234", "15"},
        {"US", "310 260", "310", "260"},
        {"Pakistan", "410 06", "410", "06"},
        {"GB", "234 15 \n", "234", "15"},
        // Anything else is not of that form.
        {"GB", "234 1", "", ""},
        {"GB", "2345 15", "", ""},
        {"GB", " 234 15", "", ""},
        {"GB", "234  15", "", ""},
        {"GB", "234 15\n2", "", ""},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        // The std::string comes first so that + joins text; two plain character pointers cannot be
        // added.
        SCOPED_TRACE(std::string(c.country) + " / " + c.network);
        QString country, network;
        PluginMessage::networkCodes(QString::fromLatin1(c.country), QString::fromLatin1(c.network), &country,
                                    &network);
        EXPECT_EQ(country, QString::fromLatin1(c.countryCode));
        EXPECT_EQ(network, QString::fromLatin1(c.networkCode));
    }
}

// The member takes TotalRecips, NumOfConcats, MsgType and IsUnicode as 16-bit integers and
// timeDelay as a 32-bit one; each crosses with that width.
TEST(PluginMessageTest, ArgumentsCrossWithTheMembersIntegerWidths)
{
    PluginMessage message = PluginMessage::fromRecord(record(CSendMsgData::Kind::TextSms, QStringLiteral("447700900001,447700900002")));
    const QVariantList args = message.arguments();
    // Asserted because the checks below index the list, and a shorter one would be read past its
    // end.
    ASSERT_EQ(args.size(), 12);
    // The stored type itself is checked, since a plain int holding the same number would pass a
    // comparison of values but cross with another width.
    for (int at : {1, 3, 4, 7})
        EXPECT_EQ(args[at].metaType(), QMetaType::fromType<qint16>()) << "argument " << at;
    EXPECT_EQ(args[6].metaType(), QMetaType::fromType<qint32>());
    // Two recipients are parted by one comma, so the count that crosses is 1.
    EXPECT_EQ(args[1].value<qint16>(), 1);
    EXPECT_EQ(args[4].value<qint16>(), PluginMessage::kText);
}
