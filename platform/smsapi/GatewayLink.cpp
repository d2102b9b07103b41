#include "platform/smsapi/GatewayLink.h"

#include "platform/smsapi/SmsErrors.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

// Through an HTTP proxy the only connection is the one to the proxy, so failing to open it
// is the proxy's failure too.
bool isProxyError(QNetworkReply::NetworkError error, const QNetworkProxy &proxy)
{
    const bool unreachable = error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError;
    return (error >= QNetworkReply::ProxyConnectionRefusedError && error <= QNetworkReply::UnknownProxyError)
           || (unreachable && proxy.type() == QNetworkProxy::HttpProxy);
}

CGatewayLink::Result failure(qint32 number, const QString &text)
{
    CGatewayLink::Result result;
    result.errorNumber = number;
    result.errorText = text;
    return result;
}

CGatewayLink::Result outcome(QNetworkReply *reply, const QByteArray &body, const QNetworkProxy &proxy, bool timedOut,
                             bool tooLarge, int timeoutMs, qint64 replyCap)
{
    if (timedOut)
        return failure(SmsErrors::kTimedOut, QStringLiteral("The gateway did not answer within %1 ms").arg(timeoutMs));
    if (tooLarge)
        return failure(SmsErrors::kReplyTooLarge, QStringLiteral("The gateway's reply is larger than %1 bytes").arg(replyCap));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return failure(SmsErrors::kHttpStatus, QStringLiteral("The gateway answered with HTTP status %1").arg(status.toInt()));
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError) {
        CGatewayLink::Result result;
        result.ok = true;
        result.body = body;
        return result;
    }
    if (isProxyError(error, proxy))
        return failure(SmsErrors::kProxyFailed, QStringLiteral("The proxy %1:%2 failed: %3")
                                                    .arg(proxy.hostName()).arg(proxy.port()).arg(reply->errorString()));
    if (error == QNetworkReply::SslHandshakeFailedError)
        return failure(SmsErrors::kTlsFailed, QStringLiteral("The secure connection to the gateway failed: %1").arg(reply->errorString()));
    return failure(SmsErrors::kConnectFailed, QStringLiteral("Could not reach the gateway: %1").arg(reply->errorString()));
}

} // namespace

QByteArray CGatewayLink::formBody(const SmsForm &form)
{
    QByteArray body;
    for (const auto &[name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        body += name.toUtf8().toPercentEncoding() + '=' + value.toPercentEncoding();
    }
    return body;
}

CGatewayLink::Result CGatewayLink::post(const QUrl &url, const SmsForm &form, const QNetworkProxy &proxy,
                                        int timeoutMs, qint64 replyCap)
{
    QNetworkAccessManager manager;
    manager.setProxy(proxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));

    QNetworkReply *reply = manager.post(request, formBody(form));
    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
    const auto take = [&] {
        body += reply->read(replyCap + 1 - body.size());
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (!tooLarge && (body.size() > replyCap || announced > replyCap)) {
            tooLarge = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, take);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!tooLarge && !timedOut)
        take();
    const Result result = outcome(reply, body, proxy, timedOut, tooLarge, timeoutMs, replyCap);
    delete reply;
    return result;
}
