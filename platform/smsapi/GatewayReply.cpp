#include "platform/smsapi/GatewayReply.h"

#include <QRegularExpression>

QStringList CGatewayReply::lines(const QByteArray &body)
{
    QStringList result;
    for (const QString &line : QString::fromUtf8(body).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

bool CGatewayReply::hasTag(const QString &line, const QString &tag)
{
    return line.startsWith(tag + QLatin1Char(':'));
}

QString CGatewayReply::value(const QString &line)
{
    return line.section(QLatin1Char(':'), 1).trimmed();
}

bool CGatewayReply::parseError(const QString &line, qint32 *number, QString *text)
{
    static const QRegularExpression form(QStringLiteral("^ERR:\\s*(\\d{1,9})\\s*,\\s*(.*?)(\\s+To:\\s*\\S*)?$"));
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch())
        return false;
    *number = match.captured(1).toInt();
    *text = match.captured(2);
    return true;
}
