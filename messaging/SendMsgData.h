#pragma once

#include <QString>
#include <QtGlobal>

// One message to send, filled by a sending dialog and read by the send job, which works on
// its own copy. Fields a kind does not use are not read.
struct CSendMsgData
{
    // What the message is, with the numbers the send job has always been handed.
    enum class Kind : qint32 { OperatorLogo = 1, PictureMessage = 2, TextSms = 3 };

    QString sender;             // the sender's name or number
    Kind kind = Kind::TextSms;
    QString recipients;         // international numbers, digits only, separated by commas
    QString payload;            // the bit string (logo and picture) or the message text (text SMS)
    QString pictureText;        // picture message only: at most 120 characters
    QString countryCode;        // operator logo only: the country's code in gsm.xml
    QString networkCode;        // operator logo only: the operator's code in gsm.xml
};
