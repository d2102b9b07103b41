#pragma once

#include <QString>

// The proxy settings handed to the gateway plug-in's InitProxy, with the values that hold
// when Config.xml does not give them. Every text is present (empty rather than null).
struct ProxySettings
{
    bool useProxy = false;
    QString host = QStringLiteral("192.168.0.1");
    QString port = QStringLiteral("8080");
    QString user = QStringLiteral("");
    QString password = QStringLiteral("");

    // The settings of the send job for the Config.xml at configPath: a missing proxy section
    // is stored as the default one (type "No", every value "NULL"), whose values then read
    // as empty; each value an existing section holds replaces its default ("NULL" and empty
    // read as empty); the proxy is used unless the type is "No" in any case. A file that
    // exists but cannot be read, or an empty configPath, leaves every default in place and
    // nothing is written.
    static ProxySettings fromConfig(const QString &configPath);
};
