/*
 * Formats ledger requests and deliveries as readable text and writes text to standard output. The
 * two formatters only build strings and keep no state; print holds the one shared lock, so a text
 * of several lines stays together when threads print at once.
 */
#include "tools/gateway/GatewayConsole.h"

#include <cstdio>
#include <mutex>

namespace {

QString kindName(GatewayDelivery::Kind kind)
{
    switch (kind) {
    case GatewayDelivery::Kind::Text: return QStringLiteral("text");
    case GatewayDelivery::Kind::Flash: return QStringLiteral("flash text");
    case GatewayDelivery::Kind::Logo: return QStringLiteral("operator logo");
    case GatewayDelivery::Kind::Picture: return QStringLiteral("picture message");
    }
    return QString();
}

} // namespace

// Masks the field named exactly "password" and cuts the reply to its first line, at most 120
// characters, so that a huge body cannot flood the console.
QString GatewayConsole::requestLine(const GatewayRequest &request)
{
    QStringList fields;
    for (const auto &field : request.fields)
        fields.append(field.first + QLatin1Char('=')
                      + (field.first == QLatin1String("password") ? QStringLiteral("***") : field.second));
    const QString reply = QString::fromUtf8(request.reply).section(QLatin1Char('\n'), 0, 0).left(120);
    // The strings go in through one arg call, so a "%1" typed into a field is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2 [%3] -> %4")
        .arg(QString::fromLatin1(request.method), QString::fromLatin1(request.target),
             fields.join(QStringLiteral(", ")), reply.isEmpty() ? QStringLiteral("(no reply)") : reply);
}

// Optional parts appear only when set. Each piece is formatted by itself and then appended, so
// percent signs in the message text stay as they are.
QString GatewayConsole::deliveryText(const GatewayDelivery &delivery)
{
    QString text = QStringLiteral("Accepted %1 from account %2").arg(kindName(delivery.kind), delivery.user);
    if (!delivery.from.isEmpty())
        text += QStringLiteral(", sender %1").arg(delivery.from);
    text += QStringLiteral(", to %1").arg(delivery.recipients.join(QStringLiteral(", ")));
    if (delivery.delayMinutes > 0)
        text += QStringLiteral(", delivered in %1 minutes").arg(delivery.delayMinutes);
    if (!delivery.network.isEmpty())
        text += QStringLiteral(", network %1").arg(delivery.network);
    if (!delivery.text.isEmpty())
        text += QStringLiteral("\n  \"%1\"").arg(delivery.text);
    for (const QString &row : delivery.image)
        text += QStringLiteral("\n  ") + row;
    return text;
}

void GatewayConsole::print(const QString &text)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // The newline is part of the same write, under the lock, so another thread's text cannot slip
    // in before it.
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    // Without the flush, output sent to a pipe or file could sit in the buffer.
    std::fflush(stdout);
}
