#pragma once

#include <QString>

// A text that is present rather than absent: a null text becomes an empty one. The
// late-bound members tell the two apart, and every text the gateway's users hand them is
// present.
inline QString presentText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
