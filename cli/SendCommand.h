#pragma once

#include "cli/DeliveryOptions.h"
#include "messaging/RecipientFile.h"
#include "gateway/PluginMessage.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

class Outbox;
class SendSequence;

// "vantiro send": one text, operator logo or picture message through the gateway plug-in of
// the registered installation, which reads the account from that installation's Config.xml.
// The message is kept in the outbox: sent at once to all recipients in one call, or to the
// recipients of a file one by one at a pace, or kept for a later time.
class SendCommand
{
public:
    // Runs the command on its arguments; the program's exit status.
    static int run(const QStringList &arguments);

private:
    static bool readRecipients(const DeliveryOptions::Values &how, const PluginMessage &message,
                               QList<RecipientFile::Recipient> *recipients);
    static int dryRun(const PluginMessage &message, int recipients);
    // outbox is null when it could not be opened, for the reason in `error`.
    static int sendAtOnce(Outbox *outbox, const SendSequence &sequence, const QString &code, const PluginMessage &message,
                          QString error);
};
