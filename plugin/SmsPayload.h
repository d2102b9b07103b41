#pragma once

#include "plugin/PluginFailure.h"

#include <QString>

#include <optional>

// Turns the bit string of an image into the hexadecimal data the gateway component submits:
// an operator logo (network code, then the OTA bitmap) or a picture message (a text item and
// a bitmap item in the Smart Messaging layout). Input that would give a message a handset
// cannot show is refused with the reason.
class SmsPayload
{
public:
    // The data to submit, or the reason there is none.
    struct Result
    {
        QString data;
        std::optional<PluginFailure> failure;
    };

    // The longest picture text the length field can describe, in bytes.
    static constexpr int kMaxPictureTextBytes = 255;

    // The digits in pairs with the two digits of each pair exchanged; an odd count gets an
    // "F" added first ("410" gives "14F0", "01" gives "10").
    static QString swapDigitPairs(const QString &digits);

    // swapDigitPairs(country) + swapDigitPairs(network) + the hex string of the logo.
    // The country and network must be a network code an operator logo carries
    // (NetworkCode::fitsLogo: 3 and 2 decimal digits), and bits a complete logo bit string; a code that is absent (null) is reported apart from one that is malformed.
    static Result logo(const QString &bits, const QString &country, const QString &network);

    // "300000", the text length in two upper-case digits, the text's Latin-1 bytes in
    // upper-case hex, "020100", then the hex string of the picture. An absent text counts as
    // empty; a text with characters outside Latin-1, a text of more than kMaxPictureTextBytes
    // bytes or bits that are not a complete picture bit string are refused.
    static Result picture(const QString &bits, const QString &text);
};
