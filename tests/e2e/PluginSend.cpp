#include "tests/e2e/PluginSend.h"

#include "gateway/SendObserver.h"
#include "gateway/SendSequence.h"
#include "messaging/SendMsgData.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"

namespace {

// Keeps what the sequence said last.
class LastWord : public SendObserver
{
public:
    QString word;

    void notCreated(HResult status, const QString &reason) override
    {
        word = QStringLiteral("creating the plug-in failed: ") + describeStatus(status) + QLatin1Char(' ') + reason;
    }
    void memberUnknown(SendStep, HResult status) override { word = describeStatus(status); }
    void callFailed(SendStep, HResult status) override { word = describeStatus(status); }
    void proxyRefused(const QString &reason) override { word = reason; }
    void messageRefused(const QString &reason) override { word = reason; }
    void sent() override { word.clear(); }
};

} // namespace

PluginSend::Outcome PluginSend::text(const QString &recipient, const QString &text)
{
    CSendMsgData record;
    record.kind = 3;
    record.sender = QStringLiteral("Vantiro");
    record.recipients = recipient;
    record.payload = text;
    SendSequence sequence(ConfigNames::kPluginCode, GetInstallPath());
    sequence.setProxy({false, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")});
    LastWord observer;
    const bool sent = sequence.run(PluginMessage::fromRecord(record), observer);
    return {sent, observer.word};
}
