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
        int status = 0;        // the reply's HTTP status, when ok
        QByteArray body;       // the reply body, when ok
        qint32 errorNumber = 0; // one of SmsErrors, when not ok
        QString errorText;
    };

    // A POST of any body: its content type, further header lines and the body. Header
    // values may hold secrets: the request's head is wiped once sent, like its body.
    struct Request
    {
        QByteArray contentType = "application/x-www-form-urlencoded";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    // The form as an application/x-www-form-urlencoded body, built in one buffer.
    static QByteArray formBody(const SmsForm &form);
    // The form posted; a reply with a status other than 2xx is a failure (kHttpStatus).
    static Result post(const QUrl &url, const SmsForm &form, const QNetworkProxy &proxy,
                       int timeoutMs, qint64 replyCap);
    // The request posted; any complete reply is ok, with its status and body, for callers
    // whose server words its refusals in the body of a 4xx or 5xx reply.
    static Result exchange(const QUrl &url, Request request, const QNetworkProxy &proxy, int timeoutMs,
                           qint64 replyCap);
};
