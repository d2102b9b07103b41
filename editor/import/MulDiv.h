#pragma once

#include <QtGlobal>

// number * numerator / denominator with the intermediate product kept in 64 bits and the
// result rounded to the nearest integer, halves away from zero. A zero denominator or a
// result outside the 32-bit range gives -1.
constexpr int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const qint64 product = static_cast<qint64>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const qint64 absProduct = product < 0 ? -product : product;
    const qint64 absDenominator = denominator < 0 ? -static_cast<qint64>(denominator) : denominator;
    const qint64 magnitude = (absProduct + absDenominator / 2) / absDenominator;
    if (magnitude > 0x7fffffff)
        return -1;
    return static_cast<int>(negative ? -magnitude : magnitude);
}
