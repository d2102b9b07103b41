// The ledger's reassembly of picture messages sent in parts, answered without a connection.

#include "tools/gateway/GatewayConnection.h"
#include "tools/gateway/GatewayLedger.h"

#include <gtest/gtest.h>

namespace {

// A 72x28 picture message with the text "ABC", in its three parts as hex.
QList<QByteArray> pictureParts()
{
    // Two hex digits make an octet. The 20-digit start holds the three octets 41 42 43 for "ABC"
    // and the head of an item of 0x0100 = 256 octets: 4 of bitmap header and 72 * 28 / 8 = 252 of
    // pixels. The 532 digits split into parts of 128, 128 and 10 octets.
    const QByteArray picture = "30000003414243020100" + QByteArray("00481c01") + QByteArray(504, '0');
    return {picture.left(256), picture.mid(256, 256), picture.mid(512)};
}

// A ledger with one well-funded account that picture parts are sent to.
class PictureSender
{
public:
    // The credit has to outlast the longest case, which sends 1 + 256 + 4 = 261 parts.
    PictureSender() { m_ledger.addAccount({QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("42"), 1e6}); }

    // Sends part `number` of a picture announcing `count` parts, from `from`.
    void sendPart(const QByteArray &from, int count, int number, const QByteArray &data)
    {
        // The count and the number get one hex digit each, so both must stay below 16. The
        // reference 77 is the same for all pictures, which leaves `from` to tell them apart.
        const QByteArray udh = "0B0504158A00000003770" + QByteArray::number(count, 16) + "0" + QByteArray::number(number, 16);
        GatewayRequest request;
        request.method = "POST";
        request.target = "/http/sendmsg";
        request.command = QStringLiteral("sendmsg");
        request.body = "api_id=42&user=ann&password=pw&to=447700900001&from=" + from + "&udh=" + udh + "&data=" + data;
        request.fields = GatewayConnection::parseForm(request.body);
        EXPECT_TRUE(m_ledger.handle(request).body.startsWith("ID: "));
    }
    QStringList deliveredTexts() const
    {
        QStringList texts;
        for (const GatewayDelivery &delivery : m_ledger.deliveries())
            texts.append(delivery.kind == GatewayDelivery::Kind::Picture ? delivery.text : QStringLiteral("?"));
        return texts;
    }

private:
    GatewayLedger m_ledger;
};

} // namespace

TEST(GatewayLedgerTest, PendingPicturesAreCappedOldestFirst)
{
    const QList<QByteArray> parts = pictureParts();
    struct Case
    {
        int laterPictures;
        QStringList expected;
    };
    // The first picture and 255 later ones make 256 pending, and both can still be finished. One
    // more pushes out the first, whose parts 2 and 3 then come without part 1 and deliver nothing.
    for (const Case &c : {Case{255, {"ABC", "ABC"}}, Case{256, {"ABC"}}}) {
        PictureSender sender;
        sender.sendPart("first", 3, 1, parts[0]);
        for (int i = 0; i < c.laterPictures; ++i)
            sender.sendPart(QByteArray::number(i), 3, 1, parts[0]);
        const QByteArray newest = QByteArray::number(c.laterPictures - 1);
        for (const QByteArray &from : {QByteArray("first"), newest}) {
            sender.sendPart(from, 3, 2, parts[1]);
            sender.sendPart(from, 3, 3, parts[2]);
        }
        EXPECT_EQ(sender.deliveredTexts(), c.expected) << c.laterPictures << " later pictures";
    }
}

TEST(GatewayLedgerTest, PartsNumberedOutsideTheAnnouncedCountAreNotStored)
{
    const QList<QByteArray> parts = pictureParts();
    PictureSender sender;
    sender.sendPart("ann", 3, 1, parts[0]);
    // Parts 4 and 0 come out at once as data not understood. If either were stored as well, part 3
    // could complete the picture before part 2 is there.
    sender.sendPart("ann", 3, 4, parts[1]);
    sender.sendPart("ann", 3, 0, parts[1]);
    sender.sendPart("ann", 3, 3, parts[2]);
    EXPECT_EQ(sender.deliveredTexts(), QStringList({"(picture data not understood)", "(picture data not understood)"}));
    sender.sendPart("ann", 3, 2, parts[1]);
    EXPECT_EQ(sender.deliveredTexts().value(2), QStringLiteral("ABC"));
}
