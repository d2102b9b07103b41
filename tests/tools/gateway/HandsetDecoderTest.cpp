/*
 * Feeds the handset decoder well-formed and damaged octet strings for operator logos, bare bitmaps
 * and picture messages. The refusal cases start from data that decodes and change one thing, such
 * as a missing last octet or a foreign type octet, so a failure points at one check. No gateway or
 * connection is involved.
 */
#include "tools/gateway/HandsetDecoder.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kLogo = QByteArray::fromHex("00480e01") + QByteArray(126, '\xff');

} // namespace

TEST(HandsetDecoderTest, OperatorLogoNamesItsNetwork)
{
    const struct
    {
        // Digits are stored with their nibbles swapped: 14 F0 10 reads 41 0F 01, where F fills the
        // place of a third network digit, giving 410 01. Without the filler, 13 20 04 reads 31 02
        // 40, giving 310 240.
        const char *networkHex;
        const char *network;
    } cases[] = {{"14F010", "410 01"}, {"62F210", "262 01"}, {"13F240", "312 04"}, {"132004", "310 240"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.networkHex);
        QString network;
        QStringList rows;
        ASSERT_TRUE(HandsetDecoder::operatorLogo(QByteArray::fromHex(c.networkHex) + kLogo, &network, &rows));
        EXPECT_EQ(network, QString::fromLatin1(c.network));
        EXPECT_EQ(rows.size(), 14);
    }
}

TEST(HandsetDecoderTest, TruncatedOrForeignDataIsRefused)
{
    const QByteArray network = QByteArray::fromHex("14F010");
    QString network_;
    QString text;
    QStringList rows;
    EXPECT_FALSE(HandsetDecoder::operatorLogo(network + kLogo.left(kLogo.size() - 1), &network_, &rows));
    EXPECT_FALSE(HandsetDecoder::operatorLogo(network.left(2), &network_, &rows));
    EXPECT_FALSE(HandsetDecoder::operatorLogo(network + QByteArray::fromHex("00480e02") + kLogo.mid(4), &network_, &rows));
    EXPECT_FALSE(HandsetDecoder::otaBitmap(QByteArray::fromHex("00000e01"), &rows));

    const QByteArray bitmap = QByteArray::fromHex("00481c01") + QByteArray(252, '\0');
    const QByteArray item = QByteArray::fromHex("020100") + bitmap;
    EXPECT_TRUE(HandsetDecoder::pictureMessage("\x30" + item, &text, &rows));
    EXPECT_FALSE(HandsetDecoder::pictureMessage("\x31" + item, &text, &rows));
    EXPECT_FALSE(HandsetDecoder::pictureMessage("\x30" + item.left(item.size() - 1), &text, &rows));
    // The text claims 0x00ff = 255 of the 260 octets that follow, so it swallows the bitmap item
    // and leaves five zero octets.
    EXPECT_FALSE(HandsetDecoder::pictureMessage(QByteArray::fromHex("300000ff41") + item, &text, &rows));
    EXPECT_FALSE(HandsetDecoder::pictureMessage(QByteArray::fromHex("30000001"), &text, &rows));
    EXPECT_FALSE(HandsetDecoder::pictureMessage(QByteArray(), &text, &rows));
}
