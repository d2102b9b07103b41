#pragma once

#include <QString>
#include <QUrl>

// Where and how the component talks to the gateway. The base address comes from the
// environment variable SMS_COMAPI_BASE_URL, else the key BaseUrl of sms_comapi.ini next to
// the component's library, else the gateway's public HTTPS endpoint; the time limit per
// request from SMS_COMAPI_TIMEOUT_MS, else the key TimeoutMs, else 30 s.
class CSmsSettings
{
public:
    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr qint64 kReplyCap = 64 * 1024;

    // Reads the settings as they are now.
    static CSmsSettings load();

    // The address of a command, e.g. <base>/http/auth.
    QUrl commandUrl(const QString &command) const;
    // True when the base address may carry credentials: https://, or http:// to a loopback
    // host. Otherwise false with the reason in `reason`.
    bool addressAllowed(QString *reason) const;
    int timeoutMs() const { return m_timeoutMs; }

private:
    QUrl m_base;
    int m_timeoutMs = kDefaultTimeoutMs;
};
