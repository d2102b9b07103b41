#include "tools/sendtry/PluginSender.h"

#include "platform/objects/ObjectServices.h"

#include <QVariant>

namespace {

const QString kPluginName = QStringLiteral("Plugins.CKL");

qint16 recipientCount(const QString &recipients)
{
    return qint16(qMin<qsizetype>(recipients.split(QLatin1Char(','), Qt::SkipEmptyParts).size(), 32767));
}

QVariantList initProxyArgs(const TrialMessage &m)
{
    return {!m.proxyHost.isEmpty(), m.proxyHost, m.proxyPort, QString(), QString()};
}

QVariantList sendArgs(const TrialMessage &m)
{
    return {m.recipients, recipientCount(m.recipients), m.sender, qint16(0), m.msgType, m.data, qint32(0),
            qint16(0), m.country, m.network, QStringLiteral(""), m.pictureText};
}

// Ends the thread's use of the object services when the send is over.
struct ThreadUse
{
    ThreadUse() { ObjectServices::beginThreadUse(); }
    ~ThreadUse() { ObjectServices::endThreadUse(); }
};

} // namespace

PluginSender::Outcome PluginSender::send(const QString &installDir, const TrialMessage &message)
{
    const ThreadUse use;
    DispatchObject plugin;
    QString reason;
    const HResult created = ObjectServices(installDir).create(kPluginName, plugin, nullptr, &reason);
    if (ObjectStatus::failed(created))
        return failed(QStringLiteral("creating ") + kPluginName, created, reason);

    QVariant result;
    HResult status = plugin.call(QStringLiteral("InitProxy"), initProxyArgs(message), &result);
    if (ObjectStatus::failed(status))
        return failed(QStringLiteral("InitProxy"), status);
    status = plugin.call(QStringLiteral("SendSMSMessage"), sendArgs(message), &result);
    if (ObjectStatus::failed(status))
        return failed(QStringLiteral("SendSMSMessage"), status);
    if (result.toBool())
        return {true, QStringLiteral("The message has been sent to %1.").arg(message.recipients)};

    QVariant lastError;
    status = plugin.call(QStringLiteral("GetLastError"), {}, &lastError);
    if (ObjectStatus::failed(status))
        return failed(QStringLiteral("GetLastError"), status);
    return {false, QStringLiteral("The message was not sent: ") + lastError.toString()};
}

PluginSender::Outcome PluginSender::failed(const QString &step, qint32 status, const QString &detail)
{
    QString report = QStringLiteral("The message was not sent: %1 failed: %2").arg(step, describeStatus(status));
    if (!detail.isEmpty())
        report += QStringLiteral(" (") + detail + QLatin1Char(')');
    return {false, report};
}
