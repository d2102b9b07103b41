#pragma once

#include "gateway/PluginMessage.h"
#include "gateway/ProxySettings.h"
#include "gateway/SendObserver.h"
#include "platform/objects/DispatchObject.h"
#include "platform/objects/ObjectStatus.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// One call of a plug-in member by name: the status of the name's lookup, then the status
// of the call and its result. After a failed lookup the call is still made, with the
// identifier of an unknown member, so that it fails as well.
struct MemberCall
{
    HResult lookup = ObjectStatus::Ok;
    HResult call = ObjectStatus::Ok;
    QVariant result;

    bool lookedUp() const { return !ObjectStatus::failed(lookup); }
    bool called() const { return !ObjectStatus::failed(call); }
};

// The gateway plug-in of one message: created through the object services by the name
// "Plugins." + its code (the element of Config.xml that holds its account) and driven by member name with automation values, InitProxy, then
// SendSMSMessage, and GetLastError after a false result. Every failure is a status; nothing
// is thrown. The object belongs to the thread that created it, which must have begun its use
// of the object services, and is released by release() or on destruction.
class CGatewayPlugin
{
public:
    explicit CGatewayPlugin(QString code);

    // The member a step of the send sequence calls: "InitProxy", "SendSMSMessage" or
    // "GetLastError".
    static QString memberOf(SendStep step);

    // The class of the plug-in whose code is code: "Plugins." + code.
    static QString classNameOf(const QString &code);
    QString className() const { return classNameOf(m_code); }
    QString code() const { return m_code; }

    // Creates the plug-in from the object libraries of installDir (releasing any earlier
    // one). On failure, error (when given) receives a readable reason.
    HResult create(const QString &installDir, QString *error = nullptr);
    bool isCreated() const { return !m_object.isNull(); }
    void release() { m_object = DispatchObject(); }

    // InitProxy(IsProxy, ProxyName, ProxyPort, ProxyUser, ProxyPwd) -> boolean; every text
    // goes as a present one.
    MemberCall initProxy(const ProxySettings &proxy);
    // SendSMSMessage with the message's twelve arguments -> boolean.
    MemberCall sendMessage(const PluginMessage &message);
    // GetLastError() -> text.
    MemberCall lastError();

    // The optional property DeliveryReportUrl: where the gateway is to report on each
    // request of the next message. False when the plug-in has no such property or refused
    // the value; the message then goes without reports.
    bool setDeliveryReportUrl(const QString &url);
    // The optional property MessageIds after SendSMSMessage: one id per request (see
    // SendObserver::messageIds); nothing when the plug-in has no such property.
    std::optional<QStringList> messageIds() const;

private:
    MemberCall call(const QString &member, const QVariantList &args);

    QString m_code;
    DispatchObject m_object;
};
