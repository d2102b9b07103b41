/*
 * Sends one message through the gateway's sequence and turns what happens into log lines and
 * message boxes. Run() reads the gateway, tries to record the message in the outbox, then passes
 * itself to the send as observer, so the outcome comes back through the overrides rather than as a
 * return value. Those overrides write their log line before they report, because a report holds
 * the job until its box is closed. Reports go through the gate shared with the other jobs.
 */
#include "messaging/job/SendMsgsThread.h"

#include "gateway/GatewayConfig.h"
#include "gateway/SendSequence.h"
#include "messaging/job/SendReportGate.h"
#include "outbox/Outbox.h"
#include "outbox/send/RecordedSend.h"
#include "shared/ControlCharacters.h"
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
// Built from kCheckSettings, which must stay defined above it: constants of one source file are
// initialised in the order they are written.
const QString kNotSent = QStringLiteral("New message is not sent. ") + kCheckSettings;
const QString kSent = QStringLiteral("The message has been sent successfully to the intended recipient(s)");

// The corrupted-configuration text with the tag of the place that failed.
QString corrupted(const char *tag)
{
    // kCorrupted has no closing full stop, so one is added here: the tag CSMT:R:GW gives "... for
    // further support. (Error # CSMT:R:GW)".
    return kCorrupted + QStringLiteral(". (Error # ") + QLatin1String(tag) + QLatin1Char(')');
}

// The connection advice with a tag. A failed submission call and a refusal whose reason cannot be
// fetched share the tag CSMT:R:SM:Inv; only their log lines tell them apart.
QString checkSettings(const char *tag)
{
    return kCheckSettings + QStringLiteral(" (Error # ") + QLatin1String(tag) + QLatin1Char(')');
}

} // namespace

// The job shares ownership of the gate, so it can still ask it after the launcher is gone; the box
// is held by reference only.
CSendMsgsThread::CSendMsgsThread(const CSendMsgData &data, CMsgBoxDlg &box, std::shared_ptr<SendReportGate> gate)
    : m_data(data)
    , m_box(box)
    , m_gate(std::move(gate))
    , m_log(Logger::Owner::Program)
{
}

void CSendMsgsThread::Run()
{
    // Looked up once, when the thread runs, so that the configuration and the send sequence use
    // the same installation.
    const QString installDir = GetInstallPathOrDefault();
    const Result<QString> gateway = GatewayConfig::ofInstallation(installDir).readGateway();
    // Without a gateway the job ends here, before the outbox is opened, so no record of the
    // message is made.
    if (!gateway) {
        log(QStringLiteral(" Gateway Error: ") + ControlCharacters::escaped(gateway.message()));
        report(kConfigError, corrupted("CSMT:R:GW"), MsgBoxPicture::Error);
        return;
    }
    const PluginMessage message = PluginMessage::fromRecord(m_data);
    const SendSequence sequence(gateway.value(), installDir);
    // An outbox that cannot be used costs the record, not the message: the fault goes into
    // the log and the message is sent all the same.
    Outbox outbox;
    // Filled by whichever of open() and keep() fails. keep() is not tried on an outbox that did
    // not open, so the logged text is that of the first fault.
    QString error;
    const bool opened = outbox.open(&error);
    const RecordedSend send(sequence, opened ? &outbox : nullptr);
    QList<qint64> parts;
    if (!opened || !send.keep(message, gateway.value(), &parts, &error))
        log(QStringLiteral("Outbox: ") + ControlCharacters::escaped(error));
    // The base SendObserver is private, so only the class itself can pass the job on as an
    // observer.
    send.run(message, parts, this);
}

void CSendMsgsThread::notCreated(HResult status, const QString & /*reason*/)
{
    logStatus(QStringLiteral(" CoCreateInstance Error: "), status);
    report(kConfigError, kCorrupted, MsgBoxPicture::Error);
}

void CSendMsgsThread::memberUnknown(SendStep step, HResult status)
{
    switch (step) {
    case SendStep::InitProxy:
        logStatus(QStringLiteral(" GetIDsOfNames Error (IniProxy): "), status);
        report(kConfigError, corrupted("CSMT:R:IP"), MsgBoxPicture::Error);
        break;
    case SendStep::ProxyError:
        logStatus(QStringLiteral(" GetIDsOfNames(GetLastError): "), status);
        report(kDeliveryFailure, corrupted("CSMT:R:IP:GL"), MsgBoxPicture::Error);
        break;
    case SendStep::SendMessage:
        logStatus(QStringLiteral(" GetIDsOfNames(SendSMSMessage):  "), status);
        report(kConfigError, corrupted("CSMT:R:IP:SM:GIN"), MsgBoxPicture::Error);
        break;
    case SendStep::MessageError:
        logStatus(QStringLiteral(" GetIDsOfNames(GetLastError): "), status);
        break;
    }
}

// Failures around the proxy set-up are reported as a damaged installation, failures around the
// submission as a connection or settings problem.
void CSendMsgsThread::callFailed(SendStep step, HResult status)
{
    switch (step) {
    case SendStep::InitProxy:
        logStatus(QStringLiteral(" Invoke (InitProxy):  "), status);
        report(kConfigError, corrupted("CSMT:R:IP:Inv"), MsgBoxPicture::Error);
        break;
    case SendStep::ProxyError:
        logStatus(QStringLiteral("Invoke(etlastError):  "), status);
        report(kConfigError, corrupted("CSMT:R:IP:GL:Inv"), MsgBoxPicture::Error);
        break;
    case SendStep::SendMessage:
        logStatus(QStringLiteral("Invoke(SendSMSMessage):  "), status);
        report(kDeliveryFailed, checkSettings("CSMT:R:SM:Inv"), MsgBoxPicture::Error);
        break;
    case SendStep::MessageError:
        // A refusal whose reason cannot be read is still reported.
        logStatus(QStringLiteral("Invoke(GetLastError):  "), status);
        report(kDeliveryFailed, checkSettings("CSMT:R:SM:Inv"), MsgBoxPicture::Error);
        break;
    }
}

// Shows two boxes in a row, the second after the first is closed. The gate is free between them,
// so another job's report may appear in between. The plug-in's reason goes to the log only.
void CSendMsgsThread::proxyRefused(const QString &reason)
{
    log(QStringLiteral("Invoke(GetlastError): ") + ControlCharacters::escaped(reason));
    report(kDeliveryFailure, kNotSent, MsgBoxPicture::Error);
    report(kDeliveryFailed, checkSettings("CSMT:R:IP:Inv"), MsgBoxPicture::Error);
}

// Unlike a refused proxy, a refused message shows the plug-in's reason to the user, in brackets
// after the general text.
void CSendMsgsThread::messageRefused(const QString &reason)
{
    log(QStringLiteral("SendSMSMessage Error: ") + ControlCharacters::escaped(reason));
    report(kDeliveryFailure, kNotSent + QStringLiteral(" (") + reason + QStringLiteral(" )"), MsgBoxPicture::Error);
}

void CSendMsgsThread::sent()
{
    log(QStringLiteral("Message Sent Successfully"));
    report(kConfirmation, kSent, MsgBoxPicture::Confirmation);
}

void CSendMsgsThread::log(const QString &text)
{
    m_log.WriteLine(kPrefix + text, 0);
}

void CSendMsgsThread::logStatus(const QString &text, HResult status)
{
    log(text + describeStatus(status));
}

// Blocks the job until the box is closed. Once the gate is closed it returns at once without a
// box, so the job runs on to its end. The answer is dropped, as OK is the only button.
void CSendMsgsThread::report(const QString &heading, const QString &message, int picture)
{
    m_gate->show(m_box, QString::fromUtf16(kTitle), heading, message, MsgBoxButtons::Ok, picture);
}
