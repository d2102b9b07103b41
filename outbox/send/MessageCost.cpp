/*
 * Builds the payload of a logo or picture to learn whether it can go and how many messages it
 * fills, and counts a text by its coding.
 */
#include "outbox/send/MessageCost.h"

#include "platform/smsapi/SmsMessageParts.h"
#include "platform/smstext/SmsText.h"
#include "plugin/SmsPayload.h"

namespace {

MessageCost refusedOrParts(const SmsPayload::Result &payload, int parts)
{
    // A failure wins over the count, which the picture case works out without looking at the
    // failure first.
    if (payload.failure)
        return {0, payload.failure->description};
    return {parts, QString()};
}

} // namespace

MessageCost MessageCost::of(const PluginMessage &message)
{
    switch (message.msgType) {
    case PluginMessage::kLogo:
        return refusedOrParts(SmsPayload::logo(message.data, message.countryCode, message.networkCode), 1);
    case PluginMessage::kPicture: {
        const SmsPayload::Result payload = SmsPayload::picture(message.data, message.pictureText);
        // Two payload characters count as one byte, and the division below rounds up: one byte
        // more than a full chunk gives 2.
        const qsizetype bytes = payload.data.size() / 2;
        const int chunk = int(CSmsMessageParts::kMaxPictureChunk);
        return refusedOrParts(payload, int((bytes + chunk - 1) / chunk));
    }
    default:
        return {SmsText::parts(message.data, SmsText::coding(message.data, false)), QString()};
    }
}

MessageCost MessageCost::ofDraft(const PluginMessage &message)
{
    if (message.msgType == PluginMessage::kLogo && message.countryCode.isEmpty() && message.networkCode.isEmpty())
        return {1, QString()};
    return of(message);
}

QString MessageCost::summary(int recipients) const
{
    // Widened before multiplying, so that a large product does not overflow int.
    return QStringLiteral("%1 SMS for each of %2 recipients: %3 credits").arg(parts).arg(recipients).arg(qint64(parts) * recipients);
}
