/*
 * Splits the configured report address into what the receiver binds and the path it matches,
 * without looking up any host name.
 */
#include "outbox/status/ReportAddress.h"

#include <QUrl>

std::optional<ReportAddress> ReportAddress::fromUrl(const QString &url, const QString &listen, QString *error)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("http") || parsed.host().isEmpty()
        || parsed.path().isEmpty()) {
        *error = QStringLiteral("the report address \"%1\" is not an http address with a path").arg(url);
        return std::nullopt;
    }
    ReportAddress address;
    // A URL that names no port gives 80.
    address.port = quint16(parsed.port(80));
    address.path = parsed.path();
    // A host name does not parse as an address, so the loopback default stays unless `listen`
    // replaces it below.
    if (const QHostAddress literal(parsed.host()); !literal.isNull())
        address.host = literal;
    if (!listen.isEmpty()) {
        address.host = QHostAddress(listen);
        if (address.host.isNull()) {
            *error = QStringLiteral("\"%1\" is not an IP address to listen on").arg(listen);
            return std::nullopt;
        }
    }
    return address;
}
