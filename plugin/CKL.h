#pragma once

#include "gateway/SmsComponent.h"
#include "plugin/PluginFailure.h"
#include "shared/InstallPath.h"
#include "shared/Logger.h"

class XmlConfigParser;

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The gateway plug-in object "Plugins.CKL": submits one message to the Clickatell gateway
// through the component "SMS_COMAPI.SMS", reading the account from Config.xml each time.
// Called late-bound by member name from one thread at a time; every call is logged to the
// installation's Data/logger.vtr when that file exists. InitProxy must come before every
// SendSMSMessage; after a false result GetLastError tells why. The account's password is
// kept only as Config.xml stores it (protected); its clear text exists only during the
// SendSMSMessage call that submits it and is wiped before the call returns.
class CCKL : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList MessageIds READ MessageIds)

public:
    explicit CCKL(QObject *parent = nullptr);
    ~CCKL() override;

    // Arms the object for one submission and keeps the proxy to use for it: IsProxy true
    // stores host, port, user and password; false only switches the proxy off, keeping the
    // texts of an earlier call. Always true.
    Q_INVOKABLE bool InitProxy(bool IsProxy, const QString &ProxyName, const QString &ProxyPort,
                               const QString &ProxyUser, const QString &ProxyPwd);

    // Submits MessageData to RecipientsList (comma-separated): text for MsgType 40 and 42,
    // an operator logo for 43 and 50 (MessageData a logo bit string, CountryCode and
    // NetworkCode of 3 and 2 digits), a picture message with PicMsgText for 45, 49 and 51
    // (MessageData a picture bit string). True when the gateway accepted it for every
    // recipient. TotalRecips and NumOfConcats are only logged; UDH is not used.
    Q_INVOKABLE bool SendSMSMessage(const QString &RecipientsList, qint16 TotalRecips,
                                    const QString &Sender, qint16 NumOfConcats, qint16 MsgType,
                                    const QString &MessageData, qint32 timeDelay,
                                    qint16 IsUnicode, const QString &CountryCode,
                                    const QString &NetworkCode, const QString &UDH,
                                    const QString &PicMsgText);

    // The last recorded failure as "<number> - <description>"; " - " before any failure.
    // Successes do not clear it.
    Q_INVOKABLE QString GetLastError();

    // The gateway's message ids of the last SendSMSMessage, whatever its result: one per
    // request, recipient-major (the first recipient's parts in order, then the next
    // recipient's), "" for a request the gateway refused or that was not made. Empty when
    // nothing was submitted, or when the component gives no ids.
    QStringList MessageIds() const { return m_messageIds; }

private:
    // A prepared message: the data to submit to the gateway, or nothing when the message
    // was refused (the failure is then recorded).
    using MessageDataResult = std::optional<QString>;

    void log(const QString &line);
    void readInstallPath();
    void recordFailure(const PluginFailure &failure);
    void recordGatewayFailure();
    bool readAccount();
    void takeAccountValue(const QString &name, const QString &text);
    void takeStoredPassword(XmlConfigParser &parser);
    bool openPassword(QString *password);
    bool createGateway();
    bool configureGatewayProxy();
    MessageDataResult prepareMessage(qint16 msgType, const QString &bits, const QString &country,
                                     const QString &network, const QString &pictureText);
    MessageDataResult preparePicture(const QString &bits, const QString &pictureText);
    MessageDataResult prepareLogo(const QString &bits, const QString &country, const QString &network);
    void setGatewayType(qint32 type, const QString &logLine);
    void setSendOptions(const QString &sender, qint16 isUnicode, qint32 timeDelay);
    bool submit(const QString &recipients, const QString &bits, const QString &data, const QString &password);
    QString callGateway(const QString &member, const QVariantList &args);

    // Looked up once, when the object is made: the send job makes one for every send.
    const InstallPathLookup m_installation;
    Logger m_logger;
    QString m_installDir;
    QString m_configPath;
    QString m_accountUser;
    QString m_storedPassword; // as Config.xml holds it, protected

    QString m_accountApiId;
    bool m_proxyArmed = false;
    SmsComponent m_gateway;
    QString m_errorNumber;
    QString m_errorText;
    QStringList m_messageIds;
    bool m_useProxy = false;
    QString m_proxyName;
    QString m_proxyPort;
    QString m_proxyUser;
    QString m_proxyPassword;
};
