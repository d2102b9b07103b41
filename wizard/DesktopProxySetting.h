#pragma once

#include <QString>

#include <optional>

// The desktop's proxy setting, which the proxy dialog offers as the system's proxy: the
// http_proxy environment variable (HTTP_PROXY when that is unset or empty), reduced to
// "host:port". Scheme, user information and any path are dropped, so no credential that
// the variable may carry ever reaches the dialog.
class DesktopProxySetting
{
public:
    // The reduced setting, or nothing when the desktop sets no proxy at all.
    static std::optional<QString> read();

    // value without "scheme://", without "user:password@" and without anything from the
    // first "/" after the host on; other text is returned as it is.
    static QString reduce(const QString &value);
};
