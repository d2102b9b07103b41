#pragma once

#include "platform/smsapi/SmsForm.h"

#include <QNetworkProxy>
#include <QUrl>

// One synchronous HTTP/1.1 POST to the gateway on a connection of its own. It runs a local
// event loop on the calling thread (user input excluded) until the outcome is known, so it
// works on threads without a running event loop and a window thread keeps repainting
// meanwhile. The time limit is a deadline for the whole
// exchange, connecting and securing included, whatever the server sends; the reply's head
// is capped at CHttpReplyReader::kMaxHead bytes and its body at the reply cap, so a server
// that floods is cut off by size and one that trickles at the deadline. TLS peers are
// verified; redirects are not followed. Through an HTTP proxy a plain request is forwarded
// and a TLS connection tunnelled. The request body, which holds the credentials, is wiped
// once it is sent, and on a plain connection it is written without a copy in a socket
// buffer.
class CGatewayLink
{
public:
    struct Result
    {
        bool ok = false;
        QByteArray body;       // the reply body, when ok
        qint32 errorNumber = 0; // one of SmsErrors, when not ok
        QString errorText;
    };

    // The form as an application/x-www-form-urlencoded body, built in one buffer.
    static QByteArray formBody(const SmsForm &form);
    static Result post(const QUrl &url, const SmsForm &form, const QNetworkProxy &proxy,
                       int timeoutMs, qint64 replyCap);
};
