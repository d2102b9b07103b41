/*
 * Packs binary text into hexadecimal digits; fromGrid feeds the grid's bit string, header
 * included, through the same conversion.
 */
#include "bitmap/HexString.h"

#include "bitmap/BitString.h"

namespace {

constexpr int kBitsPerDigit = 4;

} // namespace

QString HexString::fromBits(const QString &bits)
{
    static const char kDigits[] = "0123456789abcdef";
    const qsizetype count = bits.size();
    const QChar *bit = bits.constData();
    // Rounds up, so 5 characters give (5 + 3) / 4 = 2 digits; the loop writes exactly that many,
    // leaving nothing uninitialised.
    QString hex((count + kBitsPerDigit - 1) / kBitsPerDigit, Qt::Uninitialized);
    QChar *digit = hex.data();
    for (qsizetype start = 0; start < count; start += kBitsPerDigit) {
        int value = 0;
        for (int k = 0; k < kBitsPerDigit && start + k < count; ++k) {
            if (bit[start + k] != QLatin1Char('0'))
                value += 8 >> k;
        }
        *digit++ = QLatin1Char(kDigits[value]);
    }
    return hex;
}

QString HexString::fromGrid(const PixelGrid &grid)
{
    return fromBits(BitString::fromGrid(grid));
}
