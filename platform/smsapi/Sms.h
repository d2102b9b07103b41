#pragma once

#include "platform/protect/SecretMemory.h"
#include "platform/smsapi/SmsForm.h"

#include <QNetworkProxy>
#include <QObject>
#include <QString>

#include <optional>

// "SMS_COMAPI.SMS": a client of the SMS gateway's legacy HTTP API, called late-bound by
// member name. Every method is synchronous: it sends its POST request(s), waits on a local
// event loop of the calling thread (no running event loop is needed) for at most the time
// limit, and returns the result text. A method never throws; after a failure
// LastErrorNumber and LastErrorText tell why (gateway codes from "ERR: <code>, <text>",
// transport and argument failures with the numbers of SmsErrors.h), and they are cleared
// at the start of every method call.
//
// The gateway's base address, the time limit and the reply size cap come from
// CSmsSettings; credentials go only in POST bodies, never in a URL, and are never logged.
// The clear copies of a password a call makes are wiped before it returns; AuthPassword is
// wiped when it is replaced and when the object goes.
class CSms : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString AuthApiId READ AuthApiId WRITE setAuthApiId)
    Q_PROPERTY(QString AuthUser READ AuthUser WRITE setAuthUser)
    Q_PROPERTY(QString AuthPassword READ AuthPassword WRITE setAuthPassword)
    Q_PROPERTY(qint32 LastErrorNumber READ LastErrorNumber)
    Q_PROPERTY(QString LastErrorText READ LastErrorText)
    Q_PROPERTY(QString SmsFROM READ SmsFROM WRITE setSmsFROM)
    Q_PROPERTY(qint32 SmsDELIVERY_TIME READ SmsDELIVERY_TIME WRITE setSmsDELIVERY_TIME)
    Q_PROPERTY(qint32 SmsPicOption READ SmsPicOption WRITE setSmsPicOption)
    Q_PROPERTY(qint32 SmsMsgType READ SmsMsgType WRITE setSmsMsgType)
    Q_PROPERTY(bool SmsUNICODE READ SmsUNICODE WRITE setSmsUNICODE)
    Q_PROPERTY(QStringList MessageIds READ MessageIds)

public:
    // Message types of SmsMsgType.
    static constexpr qint32 kTypeText = 0;
    static constexpr qint32 kTypeOperatorLogo = 3;
    static constexpr qint32 kTypePictureMessage = 5;
    static constexpr qint32 kTypeFlashText = 6;

    explicit CSms(QObject *parent = nullptr);
    ~CSms() override;

    // POST auth. The gateway's reply ("OK: <session id>" or "ERR: <code>, <text>") is the
    // result; on success the session is kept for this object. The boolean is ignored.
    Q_INVOKABLE QString Authenticate(const QString &apiId, const QString &user,
                                     const QString &password, bool unused);
    // POST getbalance with the session, authenticating with the Auth... properties first
    // when there is none. The number after "Credit:" ("12.5"), or empty on failure.
    Q_INVOKABLE QString QueryBalance();
    // POST token_pay with the session (authenticating first as QueryBalance does). The
    // gateway's reply is the result: "OK..." when the voucher was paid.
    Q_INVOKABLE QString PayToken(const QString &token);
    // POST sendmsg, by SmsMsgType: 0 text (the gateway's 8-bit code page, or UCS-2 hex with
    // unicode=1 when SmsUNICODE is set or the code page cannot hold it), 6 the same as a
    // flash message, 3 operator logo (data in hex, one SMS), 5 picture message (data in
    // hex, split into parts of at most 128 bytes, one request per part). `to` is passed as
    // given (comma-separated). The result begins "ID" only when every part was accepted for
    // every recipient; it is then the gateway's ID lines, one per line. Otherwise it is the first
    // "ERR: ..." line, and the later parts of a picture message are not sent.
    Q_INVOKABLE QString SendSimpleSMS(const QString &apiId, const QString &user,
                                      const QString &password, const QString &to,
                                      const QString &data);
    // POST querymsg with the session (authenticating first as QueryBalance does) for the
    // message id the gateway gave when it accepted a message. The three digits of the
    // gateway's "ID: <id> Status: <code>" answer for that id ("004"), or empty on failure.
    Q_INVOKABLE QString QueryMessage(const QString &apiMsgId);
    // Mode 1: direct connection; mode 4: HTTP proxy at host:port (a host name or address,
    // and a port 1..65535 in decimal). "OK" on success; "ERR: <code>, <text>" for any other
    // mode or a mode-4 call without a usable host and port, keeping the earlier setting.
    Q_INVOKABLE QString ConfigureProxy(qint32 mode, const QString &host, const QString &port);

    QString AuthApiId() const { return m_authApiId; }
    void setAuthApiId(const QString &value) { m_authApiId = value; }
    QString AuthUser() const { return m_authUser; }
    void setAuthUser(const QString &value) { m_authUser = value; }
    QString AuthPassword() const { return m_authPassword; }
    void setAuthPassword(const QString &value);
    qint32 LastErrorNumber() const { return m_lastErrorNumber; }
    QString LastErrorText() const { return m_lastErrorText; }
    QString SmsFROM() const { return m_from; }
    void setSmsFROM(const QString &value) { m_from = value; }
    qint32 SmsDELIVERY_TIME() const { return m_deliveryTime; }
    void setSmsDELIVERY_TIME(qint32 value) { m_deliveryTime = value; }
    qint32 SmsPicOption() const { return m_picOption; }
    void setSmsPicOption(qint32 value) { m_picOption = value; }
    qint32 SmsMsgType() const { return m_msgType; }
    void setSmsMsgType(qint32 value) { m_msgType = value; }
    bool SmsUNICODE() const { return m_unicode; }
    void setSmsUNICODE(bool value) { m_unicode = value; }
    // The gateway's message ids of the last SendSimpleSMS, one per request it was to make:
    // recipient-major (the first recipient's parts in order, then the next recipient's),
    // "" for a request refused or not made. Empty when the call made none. Ids are kept
    // from every "ID:" line the gateway gave, also when the call as a whole failed.
    QStringList MessageIds() const { return m_messageIds; }

private:
    // The reply's lines, or nothing with the error fields set for a transport failure.
    bool post(const QString &command, const SmsForm &form, QStringList *lines);
    // True when a session exists or authenticating with the Auth... properties succeeded;
    // otherwise `failure` gets the result text of the failed attempt.
    bool ensureSession(QString *failure);
    // Sets the error fields and returns the matching "ERR: <code>, <text>" result.
    QString fail(qint32 number, const QString &text);
    // Sets the error fields from a gateway "ERR:" line and returns the line.
    QString failWith(const QString &errorLine);
    QString malformed();
    void clearError();
    QString sendParts(const QList<SmsForm> &parts, const SmsForm &common, const QStringList &recipients);
    // Keeps the ids of one part's reply lines, each for the recipient its "To:" names or,
    // without one, for the recipient at its position.
    void keepIds(const QStringList &lines, const QStringList &recipients, qsizetype part, qsizetype parts);

    QString m_authApiId;
    QString m_authUser;
    QString m_authPassword;
    // Up while m_authPassword holds a password.
    std::optional<SecretMemory::DumpShield> m_authShield;
    QString m_from;
    qint32 m_deliveryTime = 0;
    qint32 m_picOption = 0;
    qint32 m_msgType = kTypeText;
    bool m_unicode = false;
    qint32 m_lastErrorNumber = 0;
    QString m_lastErrorText;
    QString m_session;
    QStringList m_messageIds;
    QNetworkProxy m_proxy{QNetworkProxy::NoProxy};
};
