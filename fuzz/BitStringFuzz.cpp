// Bit text from anywhere: its hexadecimal form, the plug-in's logo and picture data built
// from it, and the SMS component's message parts for that data. Whatever the plug-in
// accepts, the component must accept too.

#include "fuzz/FuzzSandbox.h"

#include "bitmap/HexString.h"
#include "platform/smsapi/Sms.h"
#include "platform/smsapi/SmsMessageParts.h"
#include "plugin/SmsPayload.h"

namespace {

bool isLowerHex(const QString &text)
{
    for (QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

void checkHex(const QString &bits)
{
    const QString hex = HexString::fromBits(bits);
    FuzzSandbox::check(hex.size() == (bits.size() + 3) / 4, "one digit per group of 4 characters");
    FuzzSandbox::check(isLowerHex(hex), "the hex form holds only lower-case digits");
}

// Parts the component builds for data of type; the plug-in's own data must always give some.
void checkParts(qint32 type, const QString &data, bool mustAccept)
{
    for (bool unicode : {false, true}) {
        QList<SmsForm> parts;
        QString error;
        const bool built = CSmsMessageParts::build(type, data, unicode, &parts, &error);
        FuzzSandbox::check(built || !mustAccept, "the component refuses the plug-in's message data");
        FuzzSandbox::check(built == !parts.isEmpty(), "a built message has no parts, or a refused one has some");
        FuzzSandbox::check(built || !error.isEmpty(), "a refusal gives no reason");
        FuzzSandbox::check(parts.size() <= CSmsMessageParts::kMaxParts, "more parts than a message can have");
    }
}

void checkPayload(const SmsPayload::Result &payload, qint32 type)
{
    FuzzSandbox::check(payload.failure.has_value() == payload.data.isEmpty(), "data and failure disagree");
    if (!payload.failure)
        checkParts(type, payload.data, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSandbox::instance();
    const QByteArray bytes = FuzzSandbox::bytes(data, size);
    // The text is taken both ways an outside caller could hand it over.
    for (const QString &bits : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        checkHex(bits);
        checkPayload(SmsPayload::logo(bits, QStringLiteral("410"), QStringLiteral("01")), CSms::kTypeOperatorLogo);
        checkPayload(SmsPayload::logo(bits, bits.left(3), bits.mid(3, 2)), CSms::kTypeOperatorLogo);
        checkPayload(SmsPayload::picture(bits, bits.left(40)), CSms::kTypePictureMessage);
        for (qint32 type : {CSms::kTypeText, CSms::kTypeFlashText, CSms::kTypeOperatorLogo, CSms::kTypePictureMessage})
            checkParts(type, bits, false);
    }
    return 0;
}
