#pragma once

#include "gateway/GatewayAccountData.h"
#include "gateway/GatewayConfig.h"
#include "gateway/SmsComponent.h"
#include "shared/Logger.h"

#include <QString>

#include <functional>

// The account operations on the gateway client component "SMS_COMAPI.SMS" for one request
// of the wizard or the command line: Connect, ApplyProxy, then GetBalance or PayVoucher, or
// SignIn and any number of QueryMessage; a failed step ends the sequence and the object is
// discarded. check() runs the account
// check (the three steps with GetBalance) for both.
//
// For the wizard every step is logged to the wizard's log file with the prefix "CKL:"
// (passwords never), and a proxy section missing from Config.xml is stored as the default
// one. For the command line nothing is logged and Config.xml is only read.
//
// The component's calls run a local event loop until the gateway answers or the
// component's time limit passes, so the caller's windows keep repainting meanwhile while
// user input waits until the call returns.
class CGatewayAccess
{
public:
    enum class Caller { Wizard, CommandLine };

    // Shows the reason why the component could not be created (the wizard: a plain box).
    using ReasonNotice = std::function<void(const QString &reason)>;
    // Told true before the gateway is asked for a balance or a voucher, false after (the
    // wizard shows its wait cursor meanwhile).
    using BusyNotice = std::function<void(bool busy)>;

    // How an account check ended.
    struct Check
    {
        enum class Stage {
            NotConnected, // the component cannot be created
            ProxyFailed,  // Config.xml cannot be used or the component refused its proxy
            Refused,      // the gateway answered and refused the login
            Unreachable,  // the login could not be asked (or its answer not understood)
            NoBalance,    // the login was taken but no balance came
            Checked,      // the balance is known
        };
        Stage stage = Stage::NotConnected;
        QString balance; // the component's balance text when Checked
        QString reason;  // why not, in the component's or the configuration's words
    };

    // The installation is the registered one; Config.xml is read from it.
    explicit CGatewayAccess(ReasonNotice notice, Caller caller = Caller::Wizard, BusyNotice busy = {});
    ~CGatewayAccess();

    CGatewayAccess(const CGatewayAccess &) = delete;
    CGatewayAccess &operator=(const CGatewayAccess &) = delete;

    // Creates the component (once). False, after logging and telling the reason, when it
    // is missing or cannot be created.
    bool Connect();
    // Hands the proxy section of Config.xml to the component: mode 1 (direct) for type
    // "No" (any case), a missing section or a file that is no usable document (which is
    // then left as it is), mode 4 otherwise, with the section's name and port. False when
    // not connected, when Config.xml cannot be opened for reading (or, for the wizard, a
    // missing section cannot be stored), or when the component refuses.
    bool ApplyProxy();
    // Authenticates and asks for the balance. The balance text as the component gives
    // it, or the empty string when not connected or the login was refused.
    QString GetBalance(const QString &user, const QString &password, const QString &apiId);
    // Authenticates and pays the voucher token. True when the voucher was paid.
    bool PayVoucher(const QString &token, const QString &user, const QString &password, const QString &apiId);
    // Gives the component the account (with which it renews its session when the gateway
    // ends it) and authenticates. True when the gateway took the login.
    bool SignIn(const QString &user, const QString &password, const QString &apiId);
    // The gateway's three-digit status of the message it gave this id, after SignIn; empty
    // when not connected or on failure (the reason in GetErrorText and lastErrorNumber).
    QString QueryMessage(const QString &messageId);
    // Whether the component can be asked for a message's status at all.
    bool canQueryMessages() const { return m_connected && m_component.canQueryMessages(); }

    // The account check: Connect, ApplyProxy, GetBalance, up to the first failure.
    Check check(const GatewayAccountData &account);

    // The description of the last failure (the component's, or what is wrong with
    // Config.xml).
    QString GetErrorText() const { return m_errorText; }
    // The decimal number of the last failure.
    QString errorNumber() const { return m_errorNumber; }
    qint32 lastErrorNumber() const { return m_lastErrorNumber; }
    // The last line handed to the log.
    QString logText() const { return m_logText; }

private:
    void log(const QString &line);
    QString authenticate(const QString &user, const QString &password, const QString &apiId);
    void takeComponentError();
    void logFailure(const QString &what, const QString &result);
    // The ConfigureProxy result, or empty with m_fileProblem set when it was not called.
    QString configureProxy();
    void setBusy(bool busy);

    ReasonNotice m_notice;
    Caller m_caller;
    BusyNotice m_busy;
    QString m_installDir;
    GatewayConfig m_config;
    Logger m_logger;
    QString m_logText;
    SmsComponent m_component;
    bool m_connected = false;
    bool m_loggedIn = false;
    bool m_threadUseBegun = false;
    QString m_proxyType;
    QString m_proxyName;
    QString m_proxyPort;
    QString m_proxyUser;
    QString m_fileProblem;
    qint32 m_lastErrorNumber = 0;
    QString m_errorNumber;
    QString m_errorText;
};
