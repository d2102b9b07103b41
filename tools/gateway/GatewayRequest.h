#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One HTTP request as the sandbox gateway received it, kept in its record in arrival order.
// Form fields are decoded from the POST body (UTF-8, except `text`, which is Latin-1); the
// request target is kept raw so that a test can check that nothing secret travels in it.
struct GatewayRequest
{
    QByteArray method;                        // "POST"
    QByteArray target;                        // as sent, e.g. "/http/auth"
    QString command;                          // the last path segment: "auth", "sendmsg", ...
    QList<QPair<QString, QString>> fields;    // in body order
    QByteArray body;                          // the raw POST body
    QByteArray reply;                         // the reply body sent, empty when none was sent

    // The first value of a field, or a null string when the field is absent.
    QString field(const QString &name) const
    {
        for (const auto &f : fields)
            if (f.first == name)
                return f.second;
        return QString();
    }
    bool hasField(const QString &name) const { return !field(name).isNull(); }
};
