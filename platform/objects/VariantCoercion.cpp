/*
 * Converts a QVariant to a declared type by choosing a conversion from the target's type id.
 * Integer targets go through wholeNumber() and bool through truthOf(), which falls back on
 * wholeNumber(); text and the remaining types use QVariant's own conversion. The conversions share
 * one rule: out is assigned only on success, so after TypeMismatch it still holds what it held
 * before.
 */
#include "platform/objects/VariantCoercion.h"

#include <QString>

#include <cmath>
#include <limits>
#include <optional>

namespace {

bool isText(const QVariant &value)
{
    // QChar counts as text, while a plain char is among the integers in isSignedInteger().
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

bool isSignedInteger(int id)
{
    switch (id) {
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::Short: case QMetaType::Int:
    case QMetaType::Long: case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

bool isUnsignedInteger(int id)
{
    switch (id) {
    case QMetaType::UChar: case QMetaType::UShort: case QMetaType::UInt: case QMetaType::ULong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The whole number a value holds, or nothing when it holds none that fits 64 bits.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    const int id = value.metaType().id();
    if (id == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (isSignedInteger(id))
        return value.toLongLong();
    if (isUnsignedInteger(id)) {
        const qulonglong n = value.toULongLong();
        // A value of 2^63 or more would turn negative in the cast below.
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(n);
    }
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = value.toDouble();
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        // The range test above must come first, since casting a double that does not fit is
        // undefined. 3.0 arrives here and gives 3; 3.5 and NaN do not.
        return qint64(d);
    }
    if (isText(value)) {
        bool ok = false;
        // Surrounding blanks are dropped, so " 42 " gives 42, but "3.5" and an empty text give
        // nothing.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// The truth a value holds: bools, any number (non-zero is true), "true"/"false" in any case
// or a number as text; nothing for anything else.
std::optional<bool> truthOf(const QVariant &value)
{
    const int id = value.metaType().id();
    // Floating and large unsigned values are tested here and not through wholeNumber(), which
    // gives nothing for 0.5 or for 2^63 although both are non-zero and so true.
    if (id == QMetaType::Double || id == QMetaType::Float)
        return value.toDouble() != 0.0;
    if (isUnsignedInteger(id))
        return value.toULongLong() != 0;
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Handles bools, signed integers and number texts: "2" is true, "0" is false and "yes" gives
    // nothing.
    if (const std::optional<qint64> n = wholeNumber(value))
        return *n != 0;
    return std::nullopt;
}

} // namespace

HResult VariantCoercion::coerce(const QVariant &value, QMetaType target, QVariant &out)
{
    switch (target.id()) {
    case QMetaType::Bool:
        return toBool(value, out);
    case QMetaType::QString:
        return toText(value, out);
    case QMetaType::Short:
        return toInteger<qint16>(value, out);
    case QMetaType::Int:
        return toInteger<qint32>(value, out);
    default:
        return toOther(value, target, out);
    }
}

HResult VariantCoercion::toBool(const QVariant &value, QVariant &out)
{
    const std::optional<bool> truth = truthOf(value);
    if (!truth)
        return ObjectStatus::TypeMismatch;
    out = QVariant(*truth);
    return ObjectStatus::Ok;
}

HResult VariantCoercion::toText(const QVariant &value, QVariant &out)
{
    if (!value.isValid()) {
        out = QVariant(QString());
        return ObjectStatus::Ok;
    }
    // A failed convert() also changes the variant it is called on, so it works on a copy.
    QVariant converted = value;
    if (!converted.convert(QMetaType::fromType<QString>()))
        return ObjectStatus::TypeMismatch;
    out = converted;
    return ObjectStatus::Ok;
}

HResult VariantCoercion::toOther(const QVariant &value, QMetaType target, QVariant &out)
{
    // Without this test an invalid value would equal an invalid target in the comparison below and
    // be passed on as Ok.
    if (!target.isValid())
        return ObjectStatus::TypeMismatch;
    QVariant converted = value;
    if (converted.metaType() != target && !converted.convert(target))
        return ObjectStatus::TypeMismatch;
    out = converted;
    return ObjectStatus::Ok;
}

// The body is visible only in this file, so any further Integer type has to be instantiated here
// as well.
template <typename Integer>
HResult VariantCoercion::toInteger(const QVariant &value, QVariant &out)
{
    const std::optional<qint64> n = wholeNumber(value);
    // The limits are compared in 64 bits, before the value is narrowed. 40000 is a whole number
    // but exceeds 32767, so it is a TypeMismatch for qint16 and accepted for qint32.
    if (!n || *n < std::numeric_limits<Integer>::min() || *n > std::numeric_limits<Integer>::max())
        return ObjectStatus::TypeMismatch;
    out = QVariant::fromValue(Integer(*n));
    return ObjectStatus::Ok;
}
