#pragma once

#include <QString>
#include <QtGlobal>

// One message to hand to the gateway plug-in, as the main program's send job would: the
// arguments of InitProxy and SendSMSMessage that a trial send chooses. A null country or
// network code stays null (absent), as the plug-in tells absent from empty.
struct TrialMessage
{
    QString recipients;  // digits in international form, separated by commas
    QString sender;
    qint16 msgType = 40; // 40 text, 45 picture message, 50 operator logo
    QString data;        // the text, or the bit string of the image
    QString country;     // operator logos only
    QString network;     // operator logos only
    QString pictureText; // picture messages only
    QString proxyHost;   // empty: no proxy
    QString proxyPort;
};
