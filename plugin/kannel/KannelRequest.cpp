/*
 * Turns one SMS and its envelope into an HTTP request for Kannel. binary() or text() first fills a
 * Message, the caller may then set what they leave at its default, such as deferredMinutes, and
 * build() joins it with the Envelope. The body travels as raw octets, while everything else
 * becomes headers.
 */
#include "plugin/kannel/KannelRequest.h"

#include "gateway/KannelTransport.h"
#include "platform/smstext/SmsText.h"

#include <QStringEncoder>

KannelRequest::Message KannelRequest::binary(const QByteArray &udh, const QByteArray &data)
{
    Message message;
    message.udh = udh;
    message.body = data;
    // The charset stays empty, which is how build() knows to send application/octet-stream.
    message.coding = 1;
    return message;
}

KannelRequest::Message KannelRequest::text(const QString &text, bool ucs2Asked, bool flash)
{
    Message message;
    message.flash = flash;
    // Coding keeps its default 0 here; the body is UTF-8 although the SMS itself will not be.
    if (SmsText::coding(text, ucs2Asked) == SmsText::Coding::CodePage) {
        message.body = text.toUtf8();
        message.charset = "UTF-8";
        return message;
    }
    QStringEncoder utf16(QStringEncoder::Utf16BE);
    // Two octets per UTF-16 unit, high octet first, to match the charset named below: "A" becomes
    // 00 41.
    message.body = utf16(text);
    message.coding = 2;
    message.charset = "UTF-16BE";
    return message;
}

std::optional<CGatewayLink::Request> KannelRequest::build(const Envelope &envelope, const Message &message)
{
    // Checked before any header is made, so one unusable value yields no request at all rather
    // than a partial one.
    for (const QString *value : {&envelope.user, &envelope.password, &envelope.from, &envelope.to, &envelope.smsc, &envelope.reportUrl})
        if (!KannelTransport::headerSafe(*value))
            return std::nullopt;
    CGatewayLink::Request request;
    request.contentType = message.charset.isEmpty() ? QByteArray("application/octet-stream")
                                                    : "text/plain; charset=" + message.charset;
    request.headers = KannelTransport::credentials(envelope.user, envelope.password);
    request.headers.append(qMakePair(QByteArray("X-Kannel-To"), envelope.to.toUtf8()));
    request.headers.append(qMakePair(QByteArray("X-Kannel-Coding"), QByteArray::number(message.coding)));
    if (!envelope.from.isEmpty())
        request.headers.append(qMakePair(QByteArray("X-Kannel-From"), envelope.from.toUtf8()));
    if (!envelope.smsc.isEmpty())
        request.headers.append(qMakePair(QByteArray("X-Kannel-SMSC"), envelope.smsc.toUtf8()));
    // Octets become upper-case hex digits without separators: 05 00 03 is sent as "050003".
    if (!message.udh.isEmpty())
        request.headers.append(qMakePair(QByteArray("X-Kannel-UDH"), message.udh.toHex().toUpper()));
    if (message.flash)
        request.headers.append(qMakePair(QByteArray("X-Kannel-MClass"), QByteArray("0")));
    if (message.deferredMinutes > 0)
        request.headers.append(qMakePair(QByteArray("X-Kannel-Deferred"), QByteArray::number(message.deferredMinutes)));
    // The mask goes out only together with an address; without one, reportMask has no effect.
    if (!envelope.reportUrl.isEmpty()) {
        request.headers.append(qMakePair(QByteArray("X-Kannel-DLR-Mask"), QByteArray::number(envelope.reportMask)));
        request.headers.append(qMakePair(QByteArray("X-Kannel-DLR-Url"), envelope.reportUrl.toUtf8()));
    }
    request.body = message.body;
    return request;
}
