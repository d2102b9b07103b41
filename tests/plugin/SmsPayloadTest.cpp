/*
 * Checks how SmsPayload turns a bit string and its companions into the hex payload of a logo or a
 * picture, and how it refuses bad input. The accepted cases compare whole payloads, built from a
 * literal prefix and the bitmap's own hex. The refusal cases are tables: each row spoils some
 * input and names the error number and, where it is fixed, the log line. All tests share two
 * well-formed bit strings and copy them before damaging one.
 */
#include "plugin/SmsPayload.h"

#include "bitmap/BitString.h"
#include "bitmap/HexString.h"

#include <gtest/gtest.h>

namespace {

// A bit string of the kind whose pixels alternate on and off, so that the hex string is not
// uniform and a misplaced digit shows.
QString bitString(ImageKind kind)
{
    QString bits = BitString::header(kind);
    // Every third pixel is on. Three does not divide the four bits of a hex digit, so 100100100100
    // reads 9, 2, 4 and neighbouring digits differ.
    for (int i = 0; i < ImageKinds::cellCount(kind); ++i)
        bits.append(i % 3 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    return bits;
}

const QString kLogoBits = bitString(ImageKind::Logo);
const QString kPictureBits = bitString(ImageKind::Picture);

} // namespace

TEST(SmsPayloadTest, SwapDigitPairsExchangesEachPairAndPadsAnOddCount)
{
    // An odd count gets an F at the end before the swap: "410" becomes "410F", and the pairs 41
    // and 0F turn into 14 and F0. An empty string stays empty and gets no padding.
    const struct { const char *digits; const char *swapped; } cases[] = {
        {"410", "14F0"}, {"01", "10"}, {"03", "30"}, {"1234", "2143"}, {"7", "F7"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SmsPayload::swapDigitPairs(QString::fromLatin1(c.digits)), QString::fromLatin1(c.swapped)) << c.digits;
}

TEST(SmsPayloadTest, LogoCarriesTheNetworkCodeBeforeTheBitmap)
{
    const SmsPayload::Result logo = SmsPayload::logo(kLogoBits, QStringLiteral("410"), QStringLiteral("01"));
    ASSERT_FALSE(logo.failure.has_value());
    // "410" gives 14F0 and "01" gives 10, each code swapped on its own before they are joined.
    EXPECT_EQ(logo.data, QStringLiteral("14F010") + HexString::fromBits(kLogoBits));
    // This literal also pins the bitmap header and the letter case: the padding F is upper case,
    // the bitmap's digits are lower case.
    EXPECT_TRUE(logo.data.startsWith(QStringLiteral("14F01000480e01")));
    // The 1040 bits make 130 bytes; with the 3 in front that is 133 bytes, or 266 hex digits.
    EXPECT_EQ(logo.data.size(), 2 * 133); // 3 bytes of network code and the 130-byte OTA bitmap
}

TEST(SmsPayloadTest, LogoRefusesMissingOrMalformedInput)
{
    QString notBinary = kLogoBits;
    // Index 40 lies past the 32 header bits, so length and header still fit and only a check of
    // the digits themselves can refuse this string.
    notBinary[40] = QLatin1Char('2');
    const struct {
        // The lengths tried include 1039, one digit short, and the 2048 of a whole picture, which
        // is no logo.
        QString bits;
        // A null string and an empty one are different errors: null means no code was given, empty
        // means an invalid one. When both codes are null, the country is the one reported.
        QString country;
        // Exactly two digits from 0 to 9 are accepted. The row with two Arabic-Indic digits fails
        // a check that takes any Unicode digit.
        QString network;
        int number;
        // A null pointer means that the row leaves the log line unchecked.
        const char *logLine;
    } cases[] = {
        {kLogoBits, QString(), QStringLiteral("01"), PluginErrors::NoCountryCode, "CKL:GPD-No Country Code was specified"},
        {kLogoBits, QStringLiteral("410"), QString(), PluginErrors::NoNetworkCode, "CKL:GPD-No Network Code was specified"},
        {kLogoBits, QString(), QString(), PluginErrors::NoCountryCode, "CKL:GPD-No Country Code was specified"},
        {kLogoBits, QStringLiteral(""), QStringLiteral("01"), PluginErrors::BadCountryCode, "CKL:GPD-Invalid Country Code was specified : "},
        {kLogoBits, QStringLiteral("41"), QStringLiteral("01"), PluginErrors::BadCountryCode, "CKL:GPD-Invalid Country Code was specified : 41"},
        {kLogoBits, QStringLiteral("4100"), QStringLiteral("01"), PluginErrors::BadCountryCode, "CKL:GPD-Invalid Country Code was specified : 4100"},
        {kLogoBits, QStringLiteral("41a"), QStringLiteral("01"), PluginErrors::BadCountryCode, "CKL:GPD-Invalid Country Code was specified : 41a"},
        {kLogoBits, QStringLiteral("410"), QStringLiteral(""), PluginErrors::BadNetworkCode, "CKL:GPD-Invalid Network Code was specified : "},
        {kLogoBits, QStringLiteral("410"), QStringLiteral("1"), PluginErrors::BadNetworkCode, "CKL:GPD-Invalid Network Code was specified : 1"},
        {kLogoBits, QStringLiteral("410"), QStringLiteral("001"), PluginErrors::BadNetworkCode, "CKL:GPD-Invalid Network Code was specified : 001"},
        {kLogoBits, QStringLiteral("410"), QStringLiteral("\u0661\u0662"), PluginErrors::BadNetworkCode, nullptr},
        {kLogoBits.left(1039), QStringLiteral("410"), QStringLiteral("01"), PluginErrors::BadImageData,
         "CKL:GPD-Invalid image data was specified; length = 1039, expected 1040"},
        {kPictureBits, QStringLiteral("410"), QStringLiteral("01"), PluginErrors::BadImageData,
         "CKL:GPD-Invalid image data was specified; length = 2048, expected 1040"},
        {notBinary, QStringLiteral("410"), QStringLiteral("01"), PluginErrors::BadImageData, nullptr},
        {QString(), QStringLiteral("410"), QStringLiteral("01"), PluginErrors::BadImageData, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.country.toStdString() + "/" + c.network.toStdString() + " bits " + std::to_string(c.bits.size()));
        const SmsPayload::Result logo = SmsPayload::logo(c.bits, c.country, c.network);
        // ASSERT, since the lines below read through the optional.
        ASSERT_TRUE(logo.failure.has_value());
        // A refusal must not leave part of a payload behind.
        EXPECT_TRUE(logo.data.isEmpty());
        EXPECT_EQ(logo.failure->number, c.number);
        EXPECT_FALSE(logo.failure->description.isEmpty());
        if (c.logLine) {
            EXPECT_EQ(logo.failure->logLine, QString::fromLatin1(c.logLine));
        }
    }
}

TEST(SmsPayloadTest, PictureLaysOutTextItemThenBitmapItem)
{
    const QString bitmap = HexString::fromBits(kPictureBits);
    // The four digits before the text are its byte count: 0002 for 4869, "Hi". Text is one Latin-1
    // byte per character, so the three characters with E9 count 3, where UTF-8 would need 5. Null
    // and empty text both give 0000, unlike the codes of a logo.
    const struct { QString text; QString prefix; } cases[] = {
        {QStringLiteral("Hi"), QStringLiteral("300000024869020100")},
        {QStringLiteral(""), QStringLiteral("30000000020100")},
        {QString(), QStringLiteral("30000000020100")},
        {QStringLiteral("a\tb"), QStringLiteral("30000003610962020100")},
        {QStringLiteral("\u00e9t\u00e9"), QStringLiteral("30000003E974E9020100")},
        {QString(120, QLatin1Char('z')), QStringLiteral("30000078") + QStringLiteral("7A").repeated(120) + QStringLiteral("020100")},
        {QString(255, QLatin1Char('~')), QStringLiteral("300000FF") + QStringLiteral("7E").repeated(255) + QStringLiteral("020100")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const SmsPayload::Result picture = SmsPayload::picture(kPictureBits, c.text);
        ASSERT_FALSE(picture.failure.has_value());
        EXPECT_EQ(picture.data, c.prefix + bitmap);
    }
    EXPECT_TRUE(bitmap.startsWith(QStringLiteral("00481c01")));
    // 512 digits are 256 bytes, which is the 0100 that closes each prefix.
    EXPECT_EQ(bitmap.size(), 512);
}

TEST(SmsPayloadTest, PictureRefusesAnIncompleteImageOrTooLongText)
{
    QString notBinary = kPictureBits;
    // The last digit is the spoiled one, so a check that stops early would let it through.
    notBinary[2047] = QLatin1Char('x');
    // The limits are tested from just outside: 256 characters where 255 still pass, and 2049 bits
    // where 2048 are right. A character beyond Latin-1 is refused, not replaced.
    const struct { QString bits; QString text; int number; const char *logLine; } cases[] = {
        {kPictureBits, QString(256, QLatin1Char('a')), PluginErrors::PictureTextTooLong, "CKL:GPD-Picture text too long : 256 bytes"},
        {kLogoBits, QStringLiteral("Hi"), PluginErrors::BadImageData,
         "CKL:GPD-Invalid image data was specified; length = 1040, expected 2048"},
        {kPictureBits + QLatin1Char('0'), QStringLiteral("Hi"), PluginErrors::BadImageData,
         "CKL:GPD-Invalid image data was specified; length = 2049, expected 2048"},
        {notBinary, QStringLiteral("Hi"), PluginErrors::BadImageData, nullptr},
        {kPictureBits, QStringLiteral("Hi \u263a"), PluginErrors::PictureTextNotLatin1,
         "CKL:GPD-Picture text has characters outside Latin-1"},
    };
    for (const auto &c : cases) {
        // Just one row has no log line, the one with the stray digit, so the fallback text names
        // it.
        SCOPED_TRACE(c.logLine ? c.logLine : "not binary");
        const SmsPayload::Result picture = SmsPayload::picture(c.bits, c.text);
        ASSERT_TRUE(picture.failure.has_value());
        EXPECT_EQ(picture.failure->number, c.number);
        if (c.logLine) {
            EXPECT_EQ(picture.failure->logLine, QString::fromLatin1(c.logLine));
        }
    }
}
