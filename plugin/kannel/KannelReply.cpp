/*
 * Judges a sendsms answer by status and trimmed body together, and words a refusal for people to
 * read.
 */
#include "plugin/kannel/KannelReply.h"

#include "shared/ControlCharacters.h"

namespace {
constexpr qsizetype kMaxReasonLength = 200;
}

bool KannelReply::accepted(int status, const QByteArray &body)
{
    const QByteArray text = body.trimmed();
    // Both conditions must hold: a 202 with any other text is not accepted.
    return status == 202 && (text.startsWith("0: Accepted") || text.startsWith("3: Queued"));
}

QString KannelReply::refusal(int status, const QByteArray &body)
{
    // The cut comes before escaping, so escapes can lengthen the line.
    QString text = QString::fromUtf8(body.trimmed()).left(kMaxReasonLength);
    if (text.isEmpty())
        text = QStringLiteral("no reason given");
    return QStringLiteral("Kannel refused the message: %1 (HTTP %2)").arg(ControlCharacters::escaped(text)).arg(status);
}
