#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

struct CSendMsgData;

// The arguments of the gateway plug-in's SendSMSMessage. The number of concatenated parts,
// the delay and the Unicode flag are always 0 and the UDH always empty. A null text stays
// null (absent), which the plug-in tells from empty; the 16-bit arguments go as 16-bit
// integers.
struct PluginMessage
{
    // The MsgType values the main program sends.
    static constexpr qint16 kText = 40;
    static constexpr qint16 kPicture = 45;
    static constexpr qint16 kLogo = 50;

    QString recipients;
    qint16 totalRecips = 0;
    QString sender;
    qint16 msgType = kText;
    QString data;
    QString countryCode;
    QString networkCode;
    QString pictureText;

    // The twelve arguments in the member's order, with the automation types it takes.
    QVariantList arguments() const;

    // The recipients as the plug-in gets them from typed numbers: leading blanks, trailing
    // line feeds and trailing blanks removed; totalRecips is then the number of commas (all
    // of them), and trailing commas are dropped.
    void setRecipients(const QString &typed);

    // The message the send job hands over for a record of a sending dialog:
    // - the recipients as setRecipients() makes them;
    // - the sender loses leading blanks and trailing line feeds, the payload trailing line
    //   feeds;
    // - kind 1 is an operator logo (50) with the codes of networkCodes(), kind 2 a picture
    //   message (45) with its picture text, anything else a text (40);
    // - every field a kind does not set is an empty text.
    static PluginMessage fromRecord(const CSendMsgData &record);

    // The country and network codes of an operator logo, from the record's country and
    // operator codes (trailing blanks, line feeds and blanks removed first). An operator code
    // in the text form of a NetworkCode ("MCC MNC") gives its MCC and MNC as they are.
    // Otherwise only the country "Pakistan" (410) and the operators "Mobilink" (01) and
    // "U-Fone" (03), in any case, have codes; every other value gives an empty code.
    static void networkCodes(const QString &country, const QString &network, QString *countryCode,
                             QString *networkCode);
};
