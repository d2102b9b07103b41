#include "platform/smsapi/GatewayLink.h"

#include "platform/protect/SecretMemory.h"
#include "platform/smsapi/HttpReplyReader.h"
#include "platform/smsapi/SmsErrors.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

constexpr qsizetype kReadSize = 16 * 1024;

CGatewayLink::Result failure(qint32 number, const QString &text)
{
    CGatewayLink::Result result;
    result.errorNumber = number;
    result.errorText = text;
    return result;
}

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

qsizetype encodedSize(const QByteArray &bytes)
{
    qsizetype size = 0;
    for (const char c : bytes)
        size += isUnreserved(c) ? 1 : 3;
    return size;
}

// Appends bytes percent-encoded to a buffer that already has room for them, so that the
// buffer is never moved and no copy of a secret is left behind in released memory.
void appendEncoded(QByteArray &out, const QByteArray &bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        if (isUnreserved(c)) {
            out += c;
        } else {
            out += '%';
            out += kHex[(uchar(c) >> 4) & 0xf];
            out += kHex[uchar(c) & 0xf];
        }
    }
}

// How the request travels: to the gateway itself, to an HTTP proxy that forwards plain
// requests, or through a proxy tunnel (CONNECT) for TLS.
struct Route
{
    bool tls = false;
    bool viaProxy = false;
    QString host; // where the socket connects (the proxy for a forwarded plain request)
    quint16 port = 0;
    QByteArray target; // the request target: origin form, or absolute form for a proxy
};

Route routeFor(const QUrl &url, const QNetworkProxy &proxy)
{
    Route route;
    route.tls = url.scheme() == QLatin1String("https");
    route.viaProxy = proxy.type() == QNetworkProxy::HttpProxy;
    route.host = url.host();
    route.port = quint16(url.port(route.tls ? 443 : 80));
    if (route.viaProxy && !route.tls) {
        route.host = proxy.hostName();
        route.port = proxy.port();
        route.target = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toEncoded();
    } else {
        route.target = url.path(QUrl::FullyEncoded).toLatin1();
        if (route.target.isEmpty())
            route.target = "/";
        if (url.hasQuery())
            route.target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    return route;
}

// The head in one buffer of the size it needs, so that a secret in a header value is never
// left behind in memory a growing buffer let go of.
QByteArray requestHead(const QUrl &url, const Route &route, const CGatewayLink::Request &request)
{
    const QByteArray authority =
        url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
            .authority(QUrl::FullyEncoded)
            .toLatin1();
    const QByteArray start = "POST " + route.target + " HTTP/1.1\r\nHost: " + authority + "\r\nContent-Type: "
                             + request.contentType + "\r\nContent-Length: " + QByteArray::number(request.body.size())
                             + "\r\n";
    const QByteArray end = "Connection: close\r\n\r\n";
    qsizetype size = start.size() + end.size();
    for (const auto &[name, value] : request.headers)
        size += name.size() + value.size() + 4;
    QByteArray head;
    head.reserve(size);
    head += start;
    for (const auto &[name, value] : request.headers) {
        head += name;
        head += ": ";
        head += value;
        head += "\r\n";
    }
    head += end;
    return head;
}

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

// One exchange on its own connection, in a local event loop of the calling thread that
// ends at the deadline or as soon as the outcome is known. Reading checks the deadline
// after every piece, so a server that floods cannot keep the loop from ending on time.
class Exchange
{
public:
    Exchange(const QUrl &url, const QNetworkProxy &proxy, int timeoutMs, qint64 replyCap)
        : m_url(url), m_proxy(proxy), m_route(routeFor(url, proxy)), m_timeoutMs(timeoutMs),
          m_deadline(timeoutMs), m_reader(qsizetype(replyCap)), m_replyCap(replyCap)
    {
    }

    CGatewayLink::Result run(const CGatewayLink::Request &request)
    {
        if (m_route.tls && !QSslSocket::supportsSsl())
            return failure(SmsErrors::kTlsFailed, QStringLiteral("Secure connections are not available on this computer"));
        QEventLoop loop;
        m_loop = &loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, [this] { conclude(timedOut()); });
        open(request);
        timer.start(remainingMs(m_deadline));
        // Not loop.exec(): a quit asked of this thread (QThread::quit, QCoreApplication::quit
        // on a stop signal) ends every event loop on it, and the request may already be with
        // the gateway. The exchange runs on to its outcome or its deadline all the same.
        while (!m_result)
            loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        m_socket->abort();
        return *m_result;
    }

private:
    void open(const CGatewayLink::Request &request)
    {
        const auto sendRequest = [this, &request] {
            m_connected = true;
            QByteArray head = requestHead(m_url, m_route, request);
            const SecretMemory::Guard wipe({}, {&head});
            if (!send(head) || !send(request.body))
                conclude(failureFor(m_socket->error()));
        };
        if (m_route.tls) {
            auto socket = std::make_unique<QSslSocket>();
            socket->setProxy(m_route.viaProxy ? m_proxy : QNetworkProxy(QNetworkProxy::NoProxy));
            QObject::connect(socket.get(), &QSslSocket::encrypted, m_loop, sendRequest);
            m_socket = std::move(socket);
        } else {
            m_socket = std::make_unique<QTcpSocket>();
            m_socket->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
            QObject::connect(m_socket.get(), &QTcpSocket::connected, m_loop, sendRequest);
        }
        QObject::connect(m_socket.get(), &QTcpSocket::readyRead, m_loop, [this] { readAvailable(); });
        QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, m_loop, [this](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError || !m_connected)
                return conclude(failureFor(error));
            readAvailable();
            m_reader.finish();
            conclude(outcome());
        });
        if (m_route.tls) {
            static_cast<QSslSocket *>(m_socket.get())->connectToHostEncrypted(m_route.host, m_route.port);
        } else {
            // Unbuffered: what is written goes straight to the connection, so the request
            // with its credentials is not copied into a buffer of the socket.
            m_socket->connectToHost(m_route.host, m_route.port, QIODevice::ReadWrite | QIODevice::Unbuffered);
        }
    }

    bool send(const QByteArray &bytes) { return m_socket->write(bytes) == bytes.size(); }

    void readAvailable()
    {
        char chunk[kReadSize];
        while (!m_result) {
            if (m_deadline.hasExpired())
                return conclude(timedOut());
            const qint64 n = m_socket->read(chunk, sizeof chunk);
            if (n > 0) {
                if (m_reader.feed(chunk, n) == CHttpReplyReader::State::NeedMore)
                    continue;
                return conclude(outcome());
            }
            if (n == 0)
                return; // nothing more for now
            if (!closedByPeer())
                return conclude(failureFor(m_socket->error()));
            m_reader.finish();
            return conclude(outcome());
        }
    }

    bool closedByPeer() const
    {
        return m_socket->error() == QAbstractSocket::RemoteHostClosedError
               || m_socket->state() != QAbstractSocket::ConnectedState;
    }

    void conclude(const CGatewayLink::Result &result)
    {
        if (m_result)
            return;
        m_result = result;
    }

    CGatewayLink::Result outcome() const
    {
        switch (m_reader.state()) {
        case CHttpReplyReader::State::HeadTooLarge:
            return failure(SmsErrors::kReplyTooLarge,
                           QStringLiteral("The gateway's reply headers are larger than %1 bytes").arg(CHttpReplyReader::kMaxHead));
        case CHttpReplyReader::State::BodyTooLarge:
            return failure(SmsErrors::kReplyTooLarge, QStringLiteral("The gateway's reply is larger than %1 bytes").arg(m_replyCap));
        case CHttpReplyReader::State::Bad:
            return failure(SmsErrors::kConnectFailed, QStringLiteral("The gateway's reply could not be read: %1").arg(m_reader.problem()));
        case CHttpReplyReader::State::NeedMore:
        case CHttpReplyReader::State::Complete:
            break;
        }
        const int status = m_reader.status();
        if (status == 407 && m_route.viaProxy)
            return proxyFailure(QStringLiteral("it asks for a proxy login"));
        CGatewayLink::Result result;
        result.ok = true;
        result.status = status;
        result.body = m_reader.body();
        return result;
    }

    CGatewayLink::Result timedOut() const
    {
        if (m_reader.replyStarted())
            return failure(SmsErrors::kTimedOut, QStringLiteral("The gateway's reply was not complete within %1 ms").arg(m_timeoutMs));
        return failure(SmsErrors::kTimedOut, QStringLiteral("The gateway did not answer within %1 ms").arg(m_timeoutMs));
    }

    CGatewayLink::Result proxyFailure(const QString &why) const
    {
        return failure(SmsErrors::kProxyFailed,
                       QStringLiteral("The proxy %1:%2 failed: %3").arg(m_proxy.hostName()).arg(m_proxy.port()).arg(why));
    }

    // Through an HTTP proxy the first connection is the one to the proxy (or the tunnel it
    // opens), so failing to make it is the proxy's failure too.
    CGatewayLink::Result failureFor(QAbstractSocket::SocketError error) const
    {
        const bool tlsError = error == QAbstractSocket::SslHandshakeFailedError || error == QAbstractSocket::SslInternalError
                              || error == QAbstractSocket::SslInvalidUserDataError;
        const bool timeout = error == QAbstractSocket::SocketTimeoutError || m_deadline.hasExpired();
        const bool proxyError = error == QAbstractSocket::ProxyAuthenticationRequiredError
                                || (error >= QAbstractSocket::ProxyConnectionRefusedError
                                    && error <= QAbstractSocket::ProxyProtocolError);
        if (proxyError || (m_route.viaProxy && !m_connected && !tlsError && !timeout))
            return proxyFailure(m_socket->errorString());
        if (tlsError)
            return failure(SmsErrors::kTlsFailed,
                           QStringLiteral("The secure connection to the gateway failed: %1").arg(m_socket->errorString()));
        if (timeout)
            return timedOut();
        return failure(SmsErrors::kConnectFailed, QStringLiteral("Could not reach the gateway: %1").arg(m_socket->errorString()));
    }

    QUrl m_url;
    QNetworkProxy m_proxy;
    Route m_route;
    int m_timeoutMs;
    QDeadlineTimer m_deadline;
    CHttpReplyReader m_reader;
    qint64 m_replyCap;
    std::unique_ptr<QTcpSocket> m_socket;
    QEventLoop *m_loop = nullptr;
    bool m_connected = false;
    std::optional<CGatewayLink::Result> m_result;
};

} // namespace

QByteArray CGatewayLink::formBody(const SmsForm &form)
{
    qsizetype size = 0;
    for (const auto &[name, value] : form)
        size += encodedSize(name.toUtf8()) + encodedSize(value) + 2;
    QByteArray body;
    body.reserve(size);
    for (const auto &[name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        appendEncoded(body, name.toUtf8());
        body += '=';
        appendEncoded(body, value);
    }
    return body;
}

CGatewayLink::Result CGatewayLink::post(const QUrl &url, const SmsForm &form, const QNetworkProxy &proxy,
                                        int timeoutMs, qint64 replyCap)
{
    Request request;
    request.body = formBody(form);
    const Result result = exchange(url, std::move(request), proxy, timeoutMs, replyCap);
    if (result.ok && (result.status < 200 || result.status > 299))
        return failure(SmsErrors::kHttpStatus, QStringLiteral("The gateway answered with HTTP status %1").arg(result.status));
    return result;
}

CGatewayLink::Result CGatewayLink::exchange(const QUrl &url, Request request, const QNetworkProxy &proxy,
                                            int timeoutMs, qint64 replyCap)
{
    const SecretMemory::Guard wipe({}, {&request.body});
    Exchange exchange(url, proxy, timeoutMs, replyCap);
    return exchange.run(request);
}
