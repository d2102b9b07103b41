#include "tests/e2e/PluginSend.h"

#include "platform/objects/ObjectServices.h"
#include "platform/objects/ObjectStatus.h"
#include "shared/InstallPath.h"

#include <QVariant>

namespace {

constexpr qint16 kText = 40;

// The thread's use of the object services, ended after the plug-in is gone.
struct ThreadUse
{
    ThreadUse() { ObjectServices::beginThreadUse(); }
    ~ThreadUse() { ObjectServices::endThreadUse(); }
};

} // namespace

PluginSend::Outcome PluginSend::text(const QString &recipient, const QString &text)
{
    const ThreadUse use;
    DispatchObject plugin;
    QString reason;
    const HResult created = ObjectServices(GetInstallPath()).create(QStringLiteral("Plugins.CKL"), plugin, nullptr, &reason);
    if (ObjectStatus::failed(created))
        return {false, QStringLiteral("creating Plugins.CKL failed: ") + reason};
    QVariant result;
    const QVariantList noProxy = {false, QString(), QString(), QString(), QString()};
    if (ObjectStatus::failed(plugin.call(QStringLiteral("InitProxy"), noProxy, &result)))
        return {false, QStringLiteral("InitProxy failed")};
    const QVariantList args = {recipient, qint16(1), QStringLiteral("Vantiro"), qint16(0), kText, text, qint32(0),
                               qint16(0), QString(), QString(), QString(), QString()};
    if (ObjectStatus::failed(plugin.call(QStringLiteral("SendSMSMessage"), args, &result)))
        return {false, QStringLiteral("SendSMSMessage failed")};
    if (result.toBool())
        return {true, QString()};
    QVariant lastError;
    plugin.call(QStringLiteral("GetLastError"), {}, &lastError);
    return {false, lastError.toString()};
}
