/*
 * Takes the first of the two variables that is not blank and cuts it down step by step.
 */
#include "wizard/DesktopProxySetting.h"

#include <QtGlobal>

std::optional<QString> DesktopProxySetting::read()
{
    for (const char *name : {"http_proxy", "HTTP_PROXY"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty())
            return reduce(value);
    }
    return std::nullopt;
}

QString DesktopProxySetting::reduce(const QString &value)
{
    QString rest = value;
    const qsizetype scheme = rest.indexOf(QStringLiteral("://"));
    if (scheme >= 0)
        rest = rest.mid(scheme + 3);
    // The path goes before the last "@" is sought, so that an "@" in the path is not taken for the
    // end of the user part: "u:p@proxy:80/a@b" gives "proxy:80".
    const qsizetype pathStart = rest.indexOf(QLatin1Char('/'));
    if (pathStart >= 0)
        rest.truncate(pathStart);
    const qsizetype userEnd = rest.lastIndexOf(QLatin1Char('@'));
    if (userEnd >= 0)
        rest = rest.mid(userEnd + 1);
    return rest;
}
