#pragma once

#include "plugin/PluginFailure.h"
#include "plugin/kannel/KannelAccount.h"
#include "plugin/kannel/KannelRequest.h"
#include "shared/InstallPath.h"
#include "shared/Logger.h"

#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The gateway plug-in object "Plugins.KNL": submits one message through the user's own
// Kannel, to its sendsms interface, with the account of Config.xml's KNL element read each
// time. It has the members of "Plugins.CKL", called the same way: InitProxy before every
// SendSMSMessage, GetLastError after a false result. Logos and picture messages are the
// octets the gateway component would send (one request per SMS, each with its header);
// a text is one request that Kannel splits itself. Every recipient gets requests of its
// own, and the message counts as sent only when Kannel took all of them. Every call is
// logged ("KNL:" lines) to the installation's log when that file exists; the password is
// never logged and is open only while the requests that carry it are made.
//
// Each request gets an id of its own, an unguessable token. With DeliveryReportUrl set
// before SendSMSMessage, it asks Kannel for every kind of delivery report at
// DeliveryReportUrl + "?id=<token>&type=%d" (Kannel puts the report's type for %d).
// MessageIds then holds one entry per request of the last message, recipient by recipient
// and part by part: its token, or "" where Kannel did not take it. A text Kannel splits
// itself is one request.
class CKNL : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DeliveryReportUrl READ deliveryReportUrl WRITE setDeliveryReportUrl)
    Q_PROPERTY(QStringList MessageIds READ messageIds)

public:
    explicit CKNL(QObject *parent = nullptr);
    ~CKNL() override;

    Q_INVOKABLE bool InitProxy(bool IsProxy, const QString &ProxyName, const QString &ProxyPort,
                               const QString &ProxyUser, const QString &ProxyPwd);
    Q_INVOKABLE bool SendSMSMessage(const QString &RecipientsList, qint16 TotalRecips,
                                    const QString &Sender, qint16 NumOfConcats, qint16 MsgType,
                                    const QString &MessageData, qint32 timeDelay,
                                    qint16 IsUnicode, const QString &CountryCode,
                                    const QString &NetworkCode, const QString &UDH,
                                    const QString &PicMsgText);
    // The last failure as "<number> - <description>"; " - " before any failure.
    Q_INVOKABLE QString GetLastError();

    QString deliveryReportUrl() const { return m_reportUrl; }
    void setDeliveryReportUrl(const QString &url) { m_reportUrl = url; }
    QStringList messageIds() const { return m_messageIds; }

    // Kannel's report types asked for: delivered, failed, buffered, taken and refused by the
    // SMS centre.
    static constexpr int kReportMask = 1 | 2 | 4 | 8 | 16;

private:
    using Messages = std::optional<QList<KannelRequest::Message>>;

    void log(const QString &line);
    void recordFailure(const PluginFailure &failure);
    bool readAccount();
    Messages prepareMessages(qint16 msgType, const QString &data, qint16 isUnicode, const QString &country,
                             const QString &network, const QString &pictureText);
    Messages binaryMessages(qint32 componentType, const QString &hex);
    bool submitAll(const QStringList &recipients, const QString &from, const QList<KannelRequest::Message> &messages);
    // Sends one recipient's messages in order; an empty text when Kannel took them all,
    // otherwise why not.
    QString submit(const QString &to, const QString &from, const QList<KannelRequest::Message> &messages,
                   const QString &password);
    // A fresh token and the report address that carries it (empty without reports).
    std::pair<QString, QString> reportAddress() const;

    // Looked up once, when the object is made: the send job makes one for every send.
    const InstallPathLookup m_installation;
    Logger m_logger;
    KannelAccount m_account;
    bool m_proxyArmed = false;
    QNetworkProxy m_proxy{QNetworkProxy::NoProxy};
    QString m_errorNumber;
    QString m_errorText;
    QString m_reportUrl;
    QStringList m_messageIds;
};
