/*
 * Turns one message into the form fields of the requests that carry it. build empties the caller's
 * list first and checks type and data before adding a form, so a refused message leaves the list
 * empty. A text gives one form however long it is, while a picture gives one form per part.
 */
#include "platform/smsapi/SmsMessageParts.h"

#include "platform/smsapi/Sms.h"
#include "platform/smstext/SmsText.h"

#include <QRandomGenerator>

#include <cctype>

namespace {

const QByteArray kLogoUdh = "06050415820000";
const QByteArray kPictureUdh = "0B0504158A00000003";

bool isHexBytes(const QString &data)
{
    if (data.isEmpty() || data.size() % 2 != 0)
        return false;
    // Non-ASCII characters are swapped for x, which is no hex digit, so they fail the test and
    // isxdigit never gets a value out of its range.
    for (QChar c : data)
        if (!isxdigit(c.unicode() < 0x80 ? c.toLatin1() : 'x'))
            return false;
    return true;
}

QByteArray hexByte(int value)
{
    return QByteArray::number(value, 16).rightJustified(2, '0').toUpper();
}

} // namespace

bool CSmsMessageParts::build(qint32 type, const QString &data, bool unicode, QList<SmsForm> *parts, QString *error)
{
    parts->clear();
    if (type == CSms::kTypeText || type == CSms::kTypeFlashText) {
        SmsForm form = text(data, unicode);
        if (type == CSms::kTypeFlashText)
            form.append({QStringLiteral("msg_type"), QByteArrayLiteral("SMS_FLASH")});
        parts->append(form);
        return true;
    }
    if (type != CSms::kTypeOperatorLogo && type != CSms::kTypePictureMessage) {
        *error = QStringLiteral("Message type %1 is not supported").arg(type);
        return false;
    }
    if (!isHexBytes(data)) {
        *error = QStringLiteral("The message data is not a hexadecimal string of whole bytes");
        return false;
    }
    // The part count goes out as a single byte, so 255 parts of 128 bytes, or 65280 digits, is the
    // most a picture can have.
    if (type == CSms::kTypePictureMessage && data.size() > 2 * kMaxPictureChunk * kMaxParts) {
        *error = QStringLiteral("The picture message needs more than %1 parts").arg(kMaxParts);
        return false;
    }
    if (type == CSms::kTypeOperatorLogo)
        parts->append({{QStringLiteral("udh"), kLogoUdh}, {QStringLiteral("data"), data.toLatin1()}});
    else
        *parts = picture(data.toLatin1());
    return true;
}

SmsForm CSmsMessageParts::text(const QString &data, bool unicode)
{
    const SmsText::Coding coding = SmsText::coding(data, unicode);
    SmsForm form;
    if (coding == SmsText::Coding::Ucs2) {
        QByteArray hex;
        for (QChar c : data)
            hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
        form.append({QStringLiteral("text"), hex});
        form.append({QStringLiteral("unicode"), QByteArrayLiteral("1")});
    } else {
        form.append({QStringLiteral("text"), SmsText::toCodePage(data)});
    }
    // The text itself stays whole in one form; concat only states how many SMS it needs.
    if (const int parts = SmsText::parts(data, coding); parts > 1)
        form.append({QStringLiteral("concat"), QByteArray::number(parts)});
    return form;
}

QList<SmsForm> CSmsMessageParts::picture(const QByteArray &hex)
{
    const qsizetype chunkDigits = 2 * kMaxPictureChunk;
    // Rounds up: 300 bytes are 600 digits, (600 + 255) / 256 gives 3, and the parts hold 128, 128
    // and 44 bytes.
    const int count = int((hex.size() + chunkDigits - 1) / chunkDigits);
    const int reference = int(QRandomGenerator::global()->bounded(256));
    QList<SmsForm> parts;
    for (int i = 0; i < count; ++i) {
        // Part numbers start at 1, so with reference 10 the header of the second of three parts
        // ends in 0A0302.
        const QByteArray udh = kPictureUdh + hexByte(reference) + hexByte(count) + hexByte(i + 1);
        parts.append({{QStringLiteral("udh"), udh}, {QStringLiteral("data"), hex.mid(i * chunkDigits, chunkDigits)}});
    }
    return parts;
}
