#pragma once

#include "platform/objects/DispatchObject.h"
#include "shared/Logger.h"

#include <QString>

#include <functional>

// The wizard's access to the Clickatell component "SMS_COMAPI.SMS" for one button press:
// Connect, ApplyProxy, then GetBalance or PayVoucher; a failed step ends the sequence and
// the object is discarded. Every step is logged to the wizard's log file with the prefix
// "CKL:" (passwords never), and the wait cursor shows while the gateway is asked.
//
// The component's calls run a local event loop until the gateway answers or the
// component's time limit passes, so the caller's windows keep repainting meanwhile while
// user input waits until the call returns.
class CGatewayAccess
{
public:
    // Shows the reason why the component could not be created, in a plain box with OK.
    using ReasonNotice = std::function<void(const QString &reason)>;

    // The installation is the registered one; Config.xml is read from it.
    explicit CGatewayAccess(ReasonNotice notice);
    ~CGatewayAccess();

    CGatewayAccess(const CGatewayAccess &) = delete;
    CGatewayAccess &operator=(const CGatewayAccess &) = delete;

    // Creates the component (once). False, after logging and showing the reason, when it
    // is missing or cannot be created.
    bool Connect();
    // Hands the proxy section of Config.xml to the component: mode 1 (direct) for type
    // "No" (any case) or a section that had to be created, mode 4 otherwise. False when
    // not connected, when Config.xml cannot be read, or when the component refuses.
    bool ApplyProxy();
    // Authenticates and asks for the balance. The balance text as the component gives
    // it, or the empty string when not connected or the login was refused.
    QString GetBalance(const QString &user, const QString &password, const QString &apiId);
    // Authenticates and pays the voucher token. True when the voucher was paid.
    bool PayVoucher(const QString &token, const QString &user, const QString &password, const QString &apiId);

    // The description of the last failure (the component's, or why Config.xml could not
    // be read).
    QString GetErrorText() const { return m_errorText; }
    // The decimal number of the last failure.
    QString errorNumber() const { return m_errorNumber; }
    // The last line handed to the log.
    QString logText() const { return m_logText; }

    // Whether a component result means success: its first two characters are "OK" in any
    // case.
    static bool succeeded(const QString &result);

private:
    void log(const QString &line);
    QString callComponent(const QString &member, const QVariantList &args);
    QString authenticate(const QString &user, const QString &password, const QString &apiId);
    void takeComponentError();
    void logFailure(const QString &what, const QString &result);
    QString configureProxy(bool *configRead);

    ReasonNotice m_notice;
    QString m_installDir;
    QString m_configPath;
    Logger m_logger;
    QString m_logText;
    DispatchObject m_component;
    bool m_connected = false;
    bool m_threadUseBegun = false;
    QString m_proxyType;
    QString m_proxyName;
    QString m_proxyPort;
    QString m_proxyUser;
    QString m_errorNumber;
    QString m_errorText;
};
