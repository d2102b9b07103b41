/*
 * Settles how a request that carries the Kannel password may travel: the addresses allowed, the
 * proxy and the header lines. Nothing is kept between calls, and credentials() checks nothing
 * itself, so addressRefusal() and headerSafe() have to be asked first.
 */
#include "gateway/KannelTransport.h"

#include "shared/ControlCharacters.h"

#include <QHostAddress>
#include <QUrl>

namespace {

bool addressAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
}

} // namespace

QString KannelTransport::addressRefusal(const QString &url)
{
    if (addressAllowed(QUrl(url)))
        return QString();
    return QStringLiteral("The Kannel address %1 is not https:// nor http:// to this computer; the password would "
                          "cross the network in the clear")
        .arg(ControlCharacters::escaped(url));
}

QNetworkProxy KannelTransport::proxy(bool useProxy, const QString &host, const QString &port)
{
    bool portOk = false;
    // " 3128 " gives port 3128; an empty text, "abc", "0" and "70000" each mean a direct
    // connection. NoProxy also keeps an application-wide proxy from being used.
    const uint number = port.trimmed().toUInt(&portOk);
    if (!useProxy || !portOk || number == 0 || number > 65535)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, host.trimmed(), quint16(number));
}

bool KannelTransport::headerSafe(const QString &value)
{
    for (QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QList<QPair<QByteArray, QByteArray>> KannelTransport::credentials(const QString &user, const QString &password)
{
    return {{"X-Kannel-Username", user.toUtf8()}, {"X-Kannel-Password", password.toUtf8()}};
}
