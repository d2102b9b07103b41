/*
 * Turns a plug-in message into an outbox entry for many recipients, and an entry back into a
 * message for one. The network travels as one string, joined by a space in entryOf() and split at
 * it in messageTo(), so the two must change together.
 */
#include "outbox/send/OutboxMessage.h"

namespace {

// The outbox's kinds, as the sending dialogs' records number them.
constexpr int kLogo = 1;
constexpr int kPicture = 2;
constexpr int kText = 3;

QString absentIfEmpty(const QString &value)
{
    return value.isEmpty() ? QString() : value;
}

} // namespace

namespace OutboxMessage {

OutboxEntry entryOf(const PluginMessage &message, const QStringList &numbers, const QString &pluginCode)
{
    OutboxEntry entry;
    entry.kind = message.msgType == PluginMessage::kLogo      ? kLogo
                 : message.msgType == PluginMessage::kPicture ? kPicture
                                                              : kText;
    entry.payload = message.data;
    entry.pictureText = message.pictureText;
    // One code alone still gets the space, so an empty country with network 01 is kept as " 01"
    // and splits back into the right places.
    if (!message.countryCode.isEmpty() || !message.networkCode.isEmpty())
        entry.network = message.countryCode + QLatin1Char(' ') + message.networkCode;
    entry.sender = message.sender;
    entry.gateway = pluginCode;
    for (const QString &number : numbers)
        entry.recipients.append({0, number, QString(), {}});
    return entry;
}

PluginMessage messageTo(const OutboxEntry &entry, const QString &number)
{
    PluginMessage message;
    message.setRecipients(number);
    message.sender = absentIfEmpty(entry.sender);
    // A kind other than logo or picture goes as text.
    message.msgType = entry.kind == kLogo ? PluginMessage::kLogo : entry.kind == kPicture ? PluginMessage::kPicture
                                                                                          : PluginMessage::kText;
    message.data = entry.payload;
    message.pictureText = absentIfEmpty(entry.pictureText);
    const QStringList codes = entry.network.split(QLatin1Char(' '));
    if (!entry.network.isEmpty()) {
        message.countryCode = absentIfEmpty(codes.value(0));
        message.networkCode = absentIfEmpty(codes.value(1));
    }
    return message;
}

QStringList numbersOf(const PluginMessage &message)
{
    // "a,,b" gives two numbers; RecordedSend::mark() compares this count with the number of
    // gateway ids.
    return message.recipients.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace OutboxMessage
