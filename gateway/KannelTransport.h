#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QString>

// How every request to a Kannel's sendsms interface travels, for the plug-in and the
// account check alike: only over https, or over plain http to this computer, since the
// password goes with it; the user and password in X-Kannel header lines, never in the
// address; through the HTTP proxy of the proxy settings when one is set.
class KannelTransport
{
public:
    // Why the address may not carry the password; empty when it may.
    static QString addressRefusal(const QString &url);
    // The proxy InitProxy's values ask for: an HTTP proxy at host:port, or none when no proxy
    // is set or the port is not a port.
    static QNetworkProxy proxy(bool useProxy, const QString &host, const QString &port);
    // True when the value can go in a header line: no line break nor other control character.
    static bool headerSafe(const QString &value);
    // The header lines that carry the sendsms user and password; both must be headerSafe.
    static QList<QPair<QByteArray, QByteArray>> credentials(const QString &user, const QString &password);
};
