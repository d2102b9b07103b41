/*
 * Gives tests simple calls whose results show which arguments arrived. The const methods compute
 * from their arguments alone; Touch leaves its trace in a counter that the TouchCount property
 * reads, and Fail leaves by an exception.
 */
#include "tests/platform/objects/library/CallTarget.h"

#include <QStringList>

#include <stdexcept>

namespace {

// Keeps a null text visible in Join's result, where it would otherwise look like an empty one.
QString shown(const QString &text)
{
    return text.isNull() ? QStringLiteral("<null>") : text;
}

} // namespace

bool CallTarget::Negate(bool value) const
{
    return !value;
}

QString CallTarget::Echo(const QString &text) const
{
    return text;
}

QString CallTarget::Kind(const QString &text) const
{
    // Null must be tested first, since isEmpty is true for a null text too.
    if (text.isNull())
        return QStringLiteral("null");
    return text.isEmpty() ? QStringLiteral("empty") : QStringLiteral("text");
}

qint32 CallTarget::Widen(qint16 value) const
{
    return value;
}

qint32 CallTarget::Add(qint32 a, qint32 b) const
{
    return a + b;
}

QString CallTarget::Join(const QString &a1, qint16 a2, const QString &a3, qint16 a4, qint16 a5, const QString &a6,
                         qint32 a7, qint16 a8, const QString &a9, const QString &a10, const QString &a11,
                         const QString &a12) const
{
    return QStringList{shown(a1), QString::number(a2), shown(a3), QString::number(a4), QString::number(a5),
                       shown(a6), QString::number(a7), QString::number(a8), shown(a9), shown(a10), shown(a11),
                       shown(a12)}
        .join(QLatin1Char('|'));
}

qint32 CallTarget::Scale(qint32 value, qint32 factor) const
{
    // With the declared default factor of 2, a call that passes only 5 gives 10.
    return value * factor;
}

void CallTarget::Touch()
{
    ++m_touchCount;
}

void CallTarget::Fail()
{
    throw std::runtime_error("CallTarget::Fail");
}
