#include "messaging/job/SendMsgsThread.h"

#include "messaging/job/SendReportGate.h"
#include "messaging/send/GatewayPlugin.h"
#include "messaging/send/ObjectServicesUse.h"
#include "shared/InstallPath.h"
#include "shared/msgbox/MsgBoxDlg.h"

namespace {

const QString kPrefix = QStringLiteral("MM:CSendMsgsThread:Run:GCM:");

const QString kConfigError = QStringLiteral("Vantiro Configuration Error");
const QString kDeliveryFailure = QStringLiteral("Message Deilvery Failure");
const QString kDeliveryFailed = QStringLiteral("Message Delivery Failre");
const QString kConfirmation = QStringLiteral("Message Delivery Confirmation");

const QString kCorrupted = QStringLiteral("Vantiro configuration files have been corrupted. Please re-install "
                                          "Vantiro and contact your vendor for further support");
const QString kCheckSettings = QStringLiteral("Please check your Internet connection (proxy settings) and "
                                              "SMS-Gateway settings.");
const QString kNotSent = QStringLiteral("New message is not sent. ") + kCheckSettings;
const QString kSent = QStringLiteral("The message has been sent successfully to the intended recipient(s)");

// The corrupted-configuration text with the tag of the place that failed.
QString corrupted(const char *tag)
{
    return kCorrupted + QStringLiteral(". (Error # ") + QLatin1String(tag) + QLatin1Char(')');
}

QString checkSettings(const char *tag)
{
    return kCheckSettings + QStringLiteral(" (Error # ") + QLatin1String(tag) + QLatin1Char(')');
}

} // namespace

CSendMsgsThread::CSendMsgsThread(const CSendMsgData &data, CMsgBoxDlg &box, std::shared_ptr<SendReportGate> gate)
    : m_data(data)
    , m_box(box)
    , m_gate(std::move(gate))
    , m_log(Logger::Owner::Program)
{
}

void CSendMsgsThread::Run()
{
    ObjectServicesUse use;
    const QString installDir = GetInstallPathOrDefault();
    CGatewayPlugin plugin;
    if (createPlugin(plugin, installDir) && initProxy(plugin, installDir, use))
        send(plugin);
}

bool CSendMsgsThread::createPlugin(CGatewayPlugin &plugin, const QString &installDir)
{
    const HResult created = plugin.create(installDir);
    if (!ObjectStatus::failed(created))
        return true;
    logStatus(QStringLiteral(" CoCreateInstance Error: "), created);
    report(kConfigError, kCorrupted, MsgBoxPicture::Error);
    return false;
}

bool CSendMsgsThread::initProxy(CGatewayPlugin &plugin, const QString &installDir, ObjectServicesUse &use)
{
    const QString configPath = installDir.isEmpty() ? QString() : InstallFile(installDir, QStringLiteral("Config.xml"));
    const MemberCall armed = plugin.initProxy(ProxySettings::fromConfig(configPath));
    if (!armed.lookedUp()) {
        logStatus(QStringLiteral(" GetIDsOfNames Error (IniProxy): "), armed.lookup);
        report(kConfigError, corrupted("CSMT:R:IP"), MsgBoxPicture::Error);
        return false;
    }
    if (!armed.called()) {
        logStatus(QStringLiteral(" Invoke (InitProxy):  "), armed.call);
        report(kConfigError, corrupted("CSMT:R:IP:Inv"), MsgBoxPicture::Error);
        return false;
    }
    return armed.result.toBool() || explainRefusedProxy(plugin, use);
}

// InitProxy said false. When its reason can be read the job ends here, with the plug-in
// released once; when it cannot, the message is still sent.
bool CSendMsgsThread::explainRefusedProxy(CGatewayPlugin &plugin, ObjectServicesUse &use)
{
    const MemberCall reason = plugin.lastError();
    if (!reason.lookedUp()) {
        logStatus(QStringLiteral(" GetIDsOfNames(GetLastError): "), reason.lookup);
        report(kDeliveryFailure, corrupted("CSMT:R:IP:GL"), MsgBoxPicture::Error);
    }
    if (!reason.called()) {
        logStatus(QStringLiteral("Invoke(etlastError):  "), reason.call);
        report(kConfigError, corrupted("CSMT:R:IP:GL:Inv"), MsgBoxPicture::Error);
        return true;
    }
    log(QStringLiteral("Invoke(GetlastError): ") + reason.result.toString());
    report(kDeliveryFailure, kNotSent, MsgBoxPicture::Error);
    plugin.release();
    use.end();
    report(kDeliveryFailed, checkSettings("CSMT:R:IP:Inv"), MsgBoxPicture::Error);
    return false;
}

void CSendMsgsThread::send(CGatewayPlugin &plugin)
{
    const MemberCall sent = plugin.sendMessage(PluginMessage::fromRecord(m_data));
    if (!sent.lookedUp()) {
        logStatus(QStringLiteral(" GetIDsOfNames(SendSMSMessage):  "), sent.lookup);
        report(kConfigError, corrupted("CSMT:R:IP:SM:GIN"), MsgBoxPicture::Error);
        return;
    }
    if (!sent.called()) {
        logStatus(QStringLiteral("Invoke(SendSMSMessage):  "), sent.call);
        report(kDeliveryFailed, checkSettings("CSMT:R:SM:Inv"), MsgBoxPicture::Error);
        return;
    }
    if (!sent.result.toBool()) {
        explainRefusedMessage(plugin);
        return;
    }
    log(QStringLiteral("Message Sent Successfully"));
    report(kConfirmation, kSent, MsgBoxPicture::Confirmation);
}

// SendSMSMessage said false: the report names the gateway's reason. When the reason cannot
// be read the failure is still reported.
void CSendMsgsThread::explainRefusedMessage(CGatewayPlugin &plugin)
{
    const MemberCall reason = plugin.lastError();
    if (!reason.lookedUp())
        logStatus(QStringLiteral(" GetIDsOfNames(GetLastError): "), reason.lookup);
    if (!reason.called()) {
        logStatus(QStringLiteral("Invoke(GetLastError):  "), reason.call);
        report(kDeliveryFailed, checkSettings("CSMT:R:SM:Inv"), MsgBoxPicture::Error);
        return;
    }
    const QString text = reason.result.toString();
    log(QStringLiteral("SendSMSMessage Error: ") + text);
    report(kDeliveryFailure, kNotSent + QStringLiteral(" (") + text + QStringLiteral(" )"), MsgBoxPicture::Error);
}

void CSendMsgsThread::log(const QString &text)
{
    m_log.WriteLine(kPrefix + text, 0);
}

void CSendMsgsThread::logStatus(const QString &text, HResult status)
{
    log(text + describeStatus(status));
}

void CSendMsgsThread::report(const QString &heading, const QString &message, int picture)
{
    m_gate->show(m_box, QString::fromUtf16(kTitle), heading, message, MsgBoxButtons::Ok, picture);
}
