#include "bitmap/HexString.h"

#include "bitmap/BitString.h"

namespace {

constexpr int kBitsPerDigit = 4;

} // namespace

QString HexString::fromBits(const QString &bits)
{
    static const char kDigits[] = "0123456789abcdef";
    const qsizetype count = bits.size();
    QString hex;
    hex.reserve((count + kBitsPerDigit - 1) / kBitsPerDigit);
    for (qsizetype start = 0; start < count; start += kBitsPerDigit) {
        int value = 0;
        for (int k = 0; k < kBitsPerDigit && start + k < count; ++k) {
            if (bits.at(start + k) != QLatin1Char('0'))
                value += 8 >> k;
        }
        hex.append(QLatin1Char(kDigits[value]));
    }
    return hex;
}

QString HexString::fromGrid(const PixelGrid &grid)
{
    return fromBits(BitString::fromGrid(grid));
}
