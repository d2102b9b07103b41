#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The Kannel account as Config.xml keeps it below KNL: the address of Kannel's sendsms
// interface, the sendsms user and its password (in the clear here; the file holds it
// protected), the sender used when a message names none, and the address Kannel sends
// delivery reports to (where `vantiro outbox run` listens).
struct KannelSettings
{
    static inline const QString kDefaultUrl = QStringLiteral("http://127.0.0.1:13013/cgi-bin/sendsms");
    static inline const QString kDefaultReportUrl = QStringLiteral("http://127.0.0.1:13080/dlr");

    QString url = kDefaultUrl;
    QString user;
    QString password;
    QString from;
    QString reportUrl = kDefaultReportUrl;

    // The values of KNL's (name, text) children; an empty or missing Url or ReportUrl is the
    // default.
    static KannelSettings fromValues(const QList<QPair<QString, QString>> &values);

    // Enough to send: a user and a password (the address always has a value).
    bool complete() const { return !url.isEmpty() && !user.isEmpty() && !password.isEmpty(); }
    // Overwrites the clear password before the value goes.
    void wipePassword() { password.fill(QChar(0)); }
};
