#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

// Where the report receiver listens: the address and port to bind and the path Kannel's
// requests name, from the report address the plug-in hands Kannel (Config.xml's ReportUrl).
// The port and the path are the address's; the receiver binds the address's host when it is
// a literal IP address, otherwise loopback, unless the user names another.
struct ReportAddress
{
    QHostAddress host = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 0;
    QString path;

    // Nothing, with the reason in `error`, for an address that is not http with a path, or a
    // `listen` that is not an IP address (empty `listen`: as above).
    static std::optional<ReportAddress> fromUrl(const QString &url, const QString &listen, QString *error);
};
