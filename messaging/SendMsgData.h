#pragma once

#include <QString>
#include <QtGlobal>

// One message to send, filled by a sending dialog and read by the send job, which works on
// its own copy. Fields a kind does not use are not read.
struct CSendMsgData
{
    QString sender;      // the sender's name or number
    qint32 kind = 0;     // 1 operator logo, 2 picture message, 3 text SMS
    QString recipients;  // international numbers, digits only, separated by commas
    QString payload;     // the bit string (kinds 1 and 2) or the message text (kind 3)
    QString pictureText; // kind 2 only: at most 120 characters
    QString countryCode; // kind 1 only: the country's code in gsm.xml
    QString networkCode; // kind 1 only: the operator's code in gsm.xml
};
