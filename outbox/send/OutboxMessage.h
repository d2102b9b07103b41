#pragma once

#include "gateway/PluginMessage.h"
#include "outbox/OutboxEntry.h"

#include <QString>
#include <QStringList>

// A plug-in message as the outbox keeps it, and back: the kind, payload, picture text,
// network ("MCC MNC") and sender of the message, and its recipients.
namespace OutboxMessage {

// The entry for `message` to each of `numbers`, through the plug-in of `pluginCode`.
OutboxEntry entryOf(const PluginMessage &message, const QStringList &numbers, const QString &pluginCode);
// The message of `entry` to one recipient. What the outbox keeps as empty goes as absent.
PluginMessage messageTo(const OutboxEntry &entry, const QString &number);
// The numbers of a plug-in message's recipients.
QStringList numbersOf(const PluginMessage &message);

} // namespace OutboxMessage
