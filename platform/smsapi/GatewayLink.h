#pragma once

#include "platform/smsapi/SmsForm.h"

#include <QNetworkProxy>
#include <QUrl>

// One synchronous POST to the gateway. It runs a local event loop on the calling thread
// until the reply is complete, the time limit has passed or the reply has grown beyond
// the size cap, so it works on threads without a running event loop. TLS peers are
// verified as Qt does by default; redirects are not followed.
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

    // The form as an application/x-www-form-urlencoded body.
    static QByteArray formBody(const SmsForm &form);
    static Result post(const QUrl &url, const SmsForm &form, const QNetworkProxy &proxy,
                       int timeoutMs, qint64 replyCap);
};
