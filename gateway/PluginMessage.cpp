/*
 * Turns a record filled by a sending dialog into the positional argument list of the plug-in's
 * send call. fromRecord() trims each text by the rule of its field, sets the message type and, for
 * a logo, has networkCodes() work out the codes; arguments() then only lays the fields out in
 * order. The trimming helpers remove one character at a time, so the order in which they are
 * chained decides what goes.
 */
#include "gateway/PluginMessage.h"

#include "bitmap/NetworkCode.h"
#include "gateway/PresentText.h"
#include "messaging/SendMsgData.h"

#include <limits>

namespace {

const QLatin1Char kBlank(' ');
const QLatin1Char kLineFeed('\n');
const QLatin1Char kComma(',');

QString withoutLeading(QString text, QChar c)
{
    qsizetype n = 0;
    while (n < text.size() && text[n] == c)
        ++n;
    return text.mid(n);
}

QString withoutTrailing(QString text, QChar c)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == c)
        --n;
    text.truncate(n);
    return text;
}


// Each pass removes one run of one character, so a code ending in blank, line feed, blank loses
// all three: "410 \n " becomes "410".
QString trimmedCode(const QString &code)
{
    return withoutTrailing(withoutTrailing(withoutTrailing(code, kBlank), kLineFeed), kBlank);
}

qint16 commaCount(const QString &text)
{
    // Capped at 32767, since a plain cast of a larger count could turn negative.
    return qint16(qMin<qsizetype>(text.count(kComma), std::numeric_limits<qint16>::max()));
}

} // namespace

QVariantList PluginMessage::arguments() const
{
    // QVariant has no constructor of its own for 16-bit integers and would widen them.
    const auto word = [](qint16 value) { return QVariant::fromValue<qint16>(value); };
    return {recipients, word(totalRecips), sender,      word(0),           word(msgType),      data,
            qint32(0),  word(0),           countryCode, networkCode, QStringLiteral(""), pictureText};
}

void PluginMessage::setRecipients(const QString &typed)
{
    const QString cleaned =
        withoutTrailing(withoutTrailing(withoutLeading(typed, kBlank), kLineFeed), kBlank);
    // Counted before the trailing commas go: "111,222," counts 2 and is then stored as "111,222".
    totalRecips = commaCount(cleaned);
    recipients = presentText(withoutTrailing(cleaned, kComma));
}

PluginMessage PluginMessage::fromRecord(const CSendMsgData &record)
{
    PluginMessage message;
    message.setRecipients(record.recipients);
    message.sender = presentText(withoutTrailing(withoutLeading(record.sender, kBlank), kLineFeed));
    message.data = presentText(withoutTrailing(record.payload, kLineFeed));
    message.countryCode = QStringLiteral("");
    message.networkCode = QStringLiteral("");
    message.pictureText = QStringLiteral("");
    // A value outside the three kinds matches no case and keeps the default type kText.
    switch (record.kind) {
    case CSendMsgData::Kind::OperatorLogo:
        message.msgType = kLogo;
        networkCodes(record.countryCode, record.networkCode, &message.countryCode, &message.networkCode);
        break;
    case CSendMsgData::Kind::PictureMessage:
        message.msgType = kPicture;
        message.pictureText = presentText(record.pictureText);
        break;
    case CSendMsgData::Kind::TextSms:
        message.msgType = kText;
        break;
    }
    return message;
}

void PluginMessage::networkCodes(const QString &country, const QString &network, QString *countryCode,
                                 QString *networkCode)
{
    const QString operatorCode = trimmedCode(network);
    if (const std::optional<NetworkCode> code = NetworkCode::fromText(operatorCode)) {
        *countryCode = code->mcc;
        *networkCode = code->mnc;
        return;
    }
    // Country and operator are looked up separately from here on, so an unknown country with
    // "mobilink" gives an empty country code and still "01".
    const auto is = [](const QString &value, const char *name) {
        return value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    *countryCode = is(trimmedCode(country), "Pakistan") ? QStringLiteral("410") : QStringLiteral("");
    if (is(operatorCode, "Mobilink"))
        *networkCode = QStringLiteral("01");
    else if (is(operatorCode, "U-Fone"))
        *networkCode = QStringLiteral("03");
    else
        *networkCode = QStringLiteral("");
}
