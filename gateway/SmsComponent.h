#pragma once

#include "platform/objects/DispatchObject.h"
#include "platform/objects/ObjectStatus.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The gateway client component "SMS_COMAPI.SMS" of an installation, created by name and
// called late-bound with typed members. It owns the component's name, its proxy modes and
// the rule by which a result text means success; its other members (the message ones the
// plug-in sets and calls) are reached through object().
//
// Every text handed to the component is present, empty rather than null. The object
// belongs to the thread that created it, which must have begun its use of the object
// services.
class SmsComponent
{
public:
    static constexpr char16_t kProgId[] = u"SMS_COMAPI.SMS";
    static QString progId() { return QString::fromUtf16(kProgId); }

    // ConfigureProxy's modes.
    enum class ProxyMode : qint32 {
        Direct = 1,
        HttpProxy = 4,
    };

    // Whether a result text means success: its first two characters are "OK" in any case.
    static bool succeeded(const QString &result);
    // Whether a LastErrorNumber is one the gateway answered with, rather than a failure to
    // reach it or to understand its reply.
    static bool isGatewayAnswer(qint32 errorNumber);

    // Creates the component from the object libraries of installDir (releasing any earlier
    // one); on failure reason, when given, receives what the object services said.
    HResult create(const QString &installDir, QString *reason = nullptr);
    bool isCreated() const { return !m_object.isNull(); }
    void release() { m_object = DispatchObject(); }

    // The members, each giving the component's result text (empty when the call itself
    // failed).
    QString configureProxy(ProxyMode mode, const QString &host, const QString &port);
    // Sets AuthApiId, AuthPassword and AuthUser, in this order.
    void setCredentials(const QString &apiId, const QString &user, const QString &password);
    QString authenticate(const QString &apiId, const QString &user, const QString &password);
    QString queryBalance();
    QString payToken(const QString &token);
    // QueryMessage: the gateway's three-digit status of one message id.
    QString queryMessage(const QString &messageId);
    // Whether the component has QueryMessage (a component installed before it had none).
    bool canQueryMessages() const;
    // The gateway's ids of the last SendSimpleSMS (see CSms::MessageIds); empty when the
    // component gives none or has no such member.
    QStringList messageIds() const;

    qint32 lastErrorNumber() const;
    QString lastErrorText() const;

    DispatchObject &object() { return m_object; }

private:
    QString callText(const QString &member, const QVariantList &args);

    DispatchObject m_object;
};
