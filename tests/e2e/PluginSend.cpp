/*
 * Builds a text message record, runs it through a new send sequence and returns the result with
 * the last note.
 */
#include "tests/e2e/PluginSend.h"

#include "gateway/SendSequence.h"
#include "messaging/SendMsgData.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"
#include "tests/support/SendNotes.h"

// The record, sequence and notes are local to the call, so sends on several threads share none of
// them.
PluginSend::Outcome PluginSend::text(const QString &recipient, const QString &text)
{
    CSendMsgData record;
    record.kind = CSendMsgData::Kind::TextSms;
    record.sender = QStringLiteral("Vantiro");
    record.recipients = recipient;
    record.payload = text;
    SendSequence sequence(ConfigNames::kPluginCode, GetInstallPath());
    sequence.setProxy({false, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")});
    SendNotes notes;
    const bool sent = sequence.run(PluginMessage::fromRecord(record), notes);
    return {sent, notes.last};
}
