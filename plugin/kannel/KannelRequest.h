#pragma once

#include "platform/smsapi/GatewayLink.h"

#include <QByteArray>
#include <QString>

#include <optional>

// One request to Kannel's sendsms interface: a POST whose body is the message and whose
// X-Kannel headers carry the user, the password, the sender, the recipient, the coding and
// the user data header, so that nothing secret is part of the address.
class KannelRequest
{
public:
    // What one SMS (or one text that Kannel splits itself) carries.
    struct Message
    {
        QByteArray udh;          // octets; empty for none
        QByteArray body;         // octets: binary data, or the text in `charset`
        int coding = 0;          // 0 text, 1 binary, 2 UCS-2
        QByteArray charset;      // of a text body: "UTF-8" or "UTF-16BE"
        bool flash = false;      // a text shown at once (message class 0)
        int deferredMinutes = 0; // held back this long by Kannel; 0 for at once
    };

    // The binary message of one SMS: its header and data as the gateway component would
    // send them.
    static Message binary(const QByteArray &udh, const QByteArray &data);
    // A text: in the GSM alphabet as UTF-8 when it can hold it (and UCS-2 is not asked
    // for), otherwise as UCS-2. Kannel splits a long text itself.
    static Message text(const QString &text, bool ucs2Asked, bool flash);

    // Who sends to whom: the sendsms user and password, the sender, the recipient, the
    // SMS centre to route by (empty: Kannel's choice) and where Kannel reports the request's
    // delivery, with the kinds of report wanted (empty: no reports).
    struct Envelope
    {
        QString user;
        QString password;
        QString from;
        QString to;
        QString smsc;
        QString reportUrl;
        int reportMask = 0;
    };

    // The request; nothing when a value would break its header lines (a line break or other
    // control character in any value of the envelope).
    static std::optional<CGatewayLink::Request> build(const Envelope &envelope, const Message &message);
};
