#pragma once

#include "platform/smsapi/SmsForm.h"

#include <QList>

// The message fields of sendmsg requests for one message, by the component's message type:
// 0 and 6 text (6 as a flash message), 3 operator logo, 5 picture message. A text goes
// in the gateway's 8-bit code page in `text`, or as UCS-2 hex with unicode=1 when `unicode`
// is asked for or the code page cannot hold it (SmsText), with `concat` when it needs more
// than one SMS, counted in the septets or units it goes out in. A logo is one SMS
// with the logo port header; a picture message is split into parts of at most 128 bytes,
// each with the picture port and concatenation header (one reference per message).
class CSmsMessageParts
{
public:
    static constexpr qsizetype kMaxPictureChunk = 128;
    static constexpr int kMaxParts = 255;

    // The fields of each request, in sending order; false with a reason in `error` for an
    // unknown type or data that is not a hex string of whole bytes.
    static bool build(qint32 type, const QString &data, bool unicode, QList<SmsForm> *parts, QString *error);

private:
    static SmsForm text(const QString &data, bool unicode);
    static QList<SmsForm> picture(const QByteArray &hex);
};
