// The SMSC sink's answers and what it makes of the messages, without a Kannel.

#include "tools/kannel/SmscSinkState.h"

#include <gtest/gtest.h>

namespace {

// The failing cases further down are made by replacing exact substrings of this request, so its
// field spellings and their trailing ampersands matter: a replace that finds nothing would leave a
// request that is still accepted.
const QByteArray kLogo = "/?username=centre&password=pw&to=447700900001&from=Vantiro&coding=1"
                         "&udh=%06%05%04%15%82%00%00&text=%14%F0%10%00%48%0E%01";

} // namespace

TEST(SmscSinkStateTest, FieldsAreDecodedToTheirOctets)
{
    // The query is split into fields before decoding, so %26 yields an ampersand inside the text
    // rather than ending it. A bare plus becomes a space, while %2B stays a plus.
    const SmscMessage message = SmscSinkState::parseQuery("/?text=%00%FF%26%2B+a&udh=%0B&to=1&empty=&bare");
    // The length 6 is given because the expected text starts with a zero octet, at which a plain C
    // string would end.
    EXPECT_EQ(message.text(), QByteArray("\x00\xff&+ a", 6));
    EXPECT_EQ(message.udh(), QByteArray("\x0b"));
    EXPECT_EQ(message.field("empty"), QByteArray(""));
    // An empty QByteArray compares equal to a null one, so only isNull tells a field sent empty
    // from one not sent at all.
    EXPECT_FALSE(message.field("empty").isNull());
    EXPECT_TRUE(message.field("missing").isNull());
    EXPECT_EQ(message.coding(), -1);
}

TEST(SmscSinkStateTest, OnlyTheConnectionsOwnCredentialsAreServed)
{
    struct Case
    {
        QByteArray target;
        int status;
    } cases[] = {
        {kLogo, 202},
        {QByteArray(kLogo).replace("password=pw", "password=other"), 403},
        {QByteArray(kLogo).replace("username=centre", "username=someone"), 403},
        {QByteArray(kLogo).replace("password=pw&", ""), 403},
        {QByteArray(kLogo).replace("to=447700900001&", ""), 400},
    };
    for (const Case &c : cases) {
        // A new state for each case keeps the count below to this one request; a refused request
        // must leave no message behind.
        SmscSinkState state(QStringLiteral("centre"), QStringLiteral("pw"));
        EXPECT_EQ(state.handle(c.target).status, c.status) << c.target.toStdString();
        EXPECT_EQ(state.messages().size(), c.status == 202 ? 1 : 0) << c.target.toStdString();
    }
}

TEST(SmscSinkStateTest, PictureIsShownOnceItsLastPartHasCome)
{
    SmscSinkState state(QStringLiteral("centre"), QStringLiteral("pw"));
    // One picture message in two parts: version, a text item "Hi", then a 72 x 28 bitmap.
    const QByteArray whole = QByteArray::fromHex("30000002486902010000481C01") + QByteArray(252, '\xff');
    // The whole is 13 leading octets plus 72 * 28 / 8 = 252 of bitmap, 265 in all, cut into 128
    // and 137.
    const QByteArray parts[] = {whole.left(128), whole.mid(128)};
    for (int i = 0; i < 2; ++i) {
        // The header ends with the reference 7, the total of 2 and the part number, 1 and then 2.
        const QByteArray udh = QByteArray::fromHex("0B0504158A00000003") + QByteArray("\x07\x02", 2) + char(i + 1);
        state.handle("/?username=centre&password=pw&to=447700900001&coding=1&udh=" + udh.toPercentEncoding()
                     + "&text=" + parts[i].toPercentEncoding());
        // With i counted from 0, this expects no delivery after part 1 and one after part 2.
        EXPECT_EQ(state.deliveries().size(), i) << "after part " << i + 1;
    }
    // Unlike indexing, value(0) gives a default delivery if the list is empty, so a failed joining
    // shows as failed expectations.
    const GatewayDelivery picture = state.deliveries().value(0);
    EXPECT_EQ(picture.kind, GatewayDelivery::Kind::Picture);
    EXPECT_EQ(picture.text, QStringLiteral("Hi"));
    EXPECT_EQ(picture.image.size(), 28);
}

TEST(SmscSinkStateTest, TextIsReadInItsCoding)
{
    SmscSinkState state(QStringLiteral("centre"), QStringLiteral("pw"));
    state.handle("/?username=centre&password=pw&to=1&coding=0&text=caf%E9");
    // Coding 2 takes two octets per character, high octet first: 04 1F, 04 40 and 20 AC give three
    // characters.
    state.handle("/?username=centre&password=pw&to=1&coding=2&text=%04%1F%04%40%20%AC");
    // The charset field changes how coding 0 is read: here C3 A9 is one character, where the first
    // request needed only E9.
    state.handle("/?username=centre&password=pw&to=1&coding=0&charset=UTF-8&text=caf%C3%A9");
    ASSERT_EQ(state.deliveries().size(), 3);
    EXPECT_EQ(state.deliveries()[0].text, QStringLiteral("caf\u00e9"));
    EXPECT_EQ(state.deliveries()[1].text, QStringLiteral("\u041f\u0440\u20ac"));
    EXPECT_EQ(state.deliveries()[2].text, QStringLiteral("caf\u00e9"));
}

TEST(SmscSinkStateTest, LongTextIsShownWholeOnceItsLastPartHasCome)
{
    SmscSinkState state(QStringLiteral("centre"), QStringLiteral("pw"));
    // Part 2 of 2 comes first, so the text must be joined by part number and not by arrival. Both
    // parts carry the reference 2A.
    state.handle("/?username=centre&password=pw&to=1&coding=0&udh=%05%00%03%2A%02%02&text=world");
    EXPECT_TRUE(state.deliveries().isEmpty());
    state.handle("/?username=centre&password=pw&to=1&coding=0&udh=%05%00%03%2A%02%01&text=hello+");
    ASSERT_EQ(state.deliveries().size(), 1);
    EXPECT_EQ(state.deliveries()[0].text, QStringLiteral("hello world"));
}
