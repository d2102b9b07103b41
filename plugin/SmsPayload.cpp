/*
 * Checks an image's bit string and the values that go with it, then joins fixed hexadecimal fields
 * and the image's own hex into one string. Both builders check before they convert anything and
 * stop at the first fault, so a result holds either data or a failure, not both. Nothing is logged
 * or stored here; the failure carries its log line for the caller to write.
 */
#include "plugin/SmsPayload.h"

#include "bitmap/BitString.h"
#include "bitmap/HexString.h"
#include "bitmap/NetworkCode.h"
#include "shared/ControlCharacters.h"

namespace {

bool fitsLatin1(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// The length is compared first, so a string that is short, long or empty is refused before its
// characters are looked at.
bool isCompleteBitString(const QString &bits, ImageKind kind)
{
    if (bits.size() != BitString::length(kind))
        return false;
    for (QChar c : bits) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
    }
    return true;
}

// The empty data goes with a set failure, which is what callers test; the data alone does not tell
// them why there is none.
SmsPayload::Result refused(int number, const QString &description, const QString &logLine)
{
    return {QString(), PluginFailure{number, description, logLine}};
}

SmsPayload::Result refusedImage(const QString &bits, ImageKind kind)
{
    const QString expected = QString::number(BitString::length(kind));
    return refused(PluginErrors::BadImageData,
                   QStringLiteral("The image is not a complete bit string of %1 characters of 0 and 1")
                       .arg(expected),
                   QStringLiteral("CKL:GPD-Invalid image data was specified; length = %1, expected %2")
                       .arg(bits.size())
                       .arg(expected));
}

} // namespace

QString SmsPayload::swapDigitPairs(const QString &digits)
{
    QString padded = digits;
    if (padded.size() % 2 != 0)
        padded.append(QLatin1Char('F'));
    QString swapped;
    swapped.reserve(padded.size());
    // Reading two characters at a time stays in range only because the padding above made the
    // length even.
    for (qsizetype i = 0; i < padded.size(); i += 2) {
        swapped.append(padded.at(i + 1));
        swapped.append(padded.at(i));
    }
    return swapped;
}

SmsPayload::Result SmsPayload::logo(const QString &bits, const QString &country, const QString &network)
{
    if (!isCompleteBitString(bits, ImageKind::Logo))
        return refusedImage(bits, ImageKind::Logo);
    // Only a null string counts as absent; an empty one that is not null goes on to the digit
    // check below.
    if (country.isNull()) {
        return refused(PluginErrors::NoCountryCode,
                       QStringLiteral("No country code was given for the operator logo"),
                       QStringLiteral("CKL:GPD-No Country Code was specified"));
    }
    if (network.isNull()) {
        return refused(PluginErrors::NoNetworkCode,
                       QStringLiteral("No network code was given for the operator logo"),
                       QStringLiteral("CKL:GPD-No Network Code was specified"));
    }
    const NetworkCode code{country, network};
    if (!code.hasValidMcc()) {
        return refused(PluginErrors::BadCountryCode,
                       QStringLiteral("The country code '%1' is not 3 decimal digits").arg(country),
                       QStringLiteral("CKL:GPD-Invalid Country Code was specified : ") + ControlCharacters::escaped(country));
    }
    if (!code.fitsLogo()) {
        return refused(PluginErrors::BadNetworkCode,
                       QStringLiteral("The network code '%1' is not 2 decimal digits").arg(network),
                       QStringLiteral("CKL:GPD-Invalid Network Code was specified : ") + ControlCharacters::escaped(network));
    }
    // Country "234" and network "15" give "32F4" and "51", so the data starts with "32F451" and
    // the bitmap's hex follows.
    return {swapDigitPairs(country) + swapDigitPairs(network) + HexString::fromBits(bits), std::nullopt};
}

SmsPayload::Result SmsPayload::picture(const QString &bits, const QString &text)
{
    if (!isCompleteBitString(bits, ImageKind::Picture))
        return refusedImage(bits, ImageKind::Picture);
    // This must precede toLatin1, which would replace the characters it cannot hold instead of
    // reporting them.
    if (!fitsLatin1(text)) {
        return refused(PluginErrors::PictureTextNotLatin1,
                       QStringLiteral("The picture text has characters that a picture message cannot carry"),
                       QStringLiteral("CKL:GPD-Picture text has characters outside Latin-1"));
    }
    const QByteArray textBytes = text.toLatin1();
    if (textBytes.size() > kMaxPictureTextBytes) {
        return refused(PluginErrors::PictureTextTooLong,
                       QStringLiteral("The picture text is longer than %1 characters").arg(kMaxPictureTextBytes),
                       QStringLiteral("CKL:GPD-Picture text too long : %1 bytes").arg(textBytes.size()));
    }
    QString data = QStringLiteral("300000");
    // The limit above keeps the length within two hex digits, and the zero padding keeps it from
    // being one: 5 bytes give "05", 255 give "FF", no text "00".
    data += QStringLiteral("%1").arg(textBytes.size(), 2, 16, QLatin1Char('0')).toUpper();
    data += QString::fromLatin1(textBytes.toHex().toUpper());
    data += QStringLiteral("020100");
    data += HexString::fromBits(bits);
    return {data, std::nullopt};
}
