/*
 * Keeps a message in the outbox and then, unless a time was given, sends it from there to its
 * recipients. Run goes from the gateway to the outbox, to storing, to sending, and leaves through
 * fail at the first step that does not work. An immediate send reports its result by the ended
 * signal, a timed one through the message box.
 */
#include "messaging/job/OutboxSendJob.h"

#include "gateway/GatewayConfig.h"
#include "gateway/PluginMessage.h"
#include "messaging/job/SendMsgsThread.h"
#include "messaging/job/SendReportGate.h"
#include "outbox/Outbox.h"
#include "outbox/send/QueuedSend.h"
#include "shared/InstallPath.h"
#include "shared/msgbox/MsgBoxCodes.h"

#include <QLocale>

OutboxSendJob::OutboxSendJob(const CSendMsgData &data, const OutboxDelivery &delivery, CMsgBoxDlg &box,
                             std::shared_ptr<SendReportGate> gate)
    : m_data(data)
    , m_delivery(delivery)
    , m_box(box)
    , m_gate(std::move(gate))
{
}

void OutboxSendJob::Run()
{
    const QString installDir = GetInstallPathOrDefault();
    const Result<QString> gateway = GatewayConfig::ofInstallation(installDir).readGateway();
    if (!gateway)
        return fail(gateway.message());
    Outbox outbox;
    QString error;
    if (!outbox.open(&error))
        return fail(QStringLiteral("the outbox cannot be opened: ") + error);
    QueuedSend send(outbox, installDir);
    // The rate matters only for sending now, so a missing one does not keep a timed message from
    // being stored.
    if (const Result<double> rate = send.rateFor(gateway.value()); !rate && !m_delivery.at.isValid())
        return fail(rate.message());
    // Stored before the first call, so recipients not reached after a stop are still in the
    // outbox.
    const std::optional<qint64> id = QueuedSend::keep(outbox, PluginMessage::fromRecord(m_data), m_delivery.recipients,
                                                      gateway.value(), m_delivery.at, &error);
    if (!id)
        return fail(error);
    if (m_delivery.at.isValid()) {
        report(QStringLiteral("Message Kept For Later"),
               QStringLiteral("The message waits in the outbox until %1 and goes then while Picorra runs, or with vantiro outbox resume.")
                   .arg(QLocale().toString(m_delivery.at.toLocalTime(), QLocale::ShortFormat)),
               MsgBoxPicture::Confirmation);
        return;
    }
    emit started(*id, int(m_delivery.recipients.size()));
    send.setProgress([this](const BulkSend::Progress &progress) { emit progressed(progress.done, progress.total, progress.failed); });
    // The callback captures its own copy of the flag's pointer, the same flag the window's Stop
    // button sets.
    send.setStop([stop = m_stop] { return stop->load(); });
    const QueuedSend::Outcome outcome = send.send(*id);
    if (!outcome.error.isEmpty())
        return fail(outcome.error);
    // The done count includes the failed: with 10 recipients, 6 done and 1 failed, the summary
    // says 5 of 10, and 4 are waiting.
    const BulkSend::Progress &progress = outcome.progress;
    QString summary = QStringLiteral("Message %1 went to %2 of %3 recipients.")
                          .arg(*id)
                          .arg(progress.done - progress.failed)
                          .arg(m_delivery.recipients.size());
    // A stop that comes during the last call leaves nobody waiting, so the sentence is left out.
    if (const qsizetype waiting = m_delivery.recipients.size() - progress.done; *m_stop && waiting > 0)
        summary += QStringLiteral(" Stopped: the other %1 wait in the outbox.").arg(waiting);
    QStringList failures;
    for (const BulkSend::Failure &failure : outcome.failures)
        failures.append(failure.number + QStringLiteral(": ") + failure.reason);
    emit ended(summary, failures);
}

// An immediate send emits ended on failure too; without it the window following the job could not
// be closed.
void OutboxSendJob::fail(const QString &reason)
{
    const QString text = QStringLiteral("Nothing was sent: ") + reason;
    if (m_delivery.at.isValid())
        report(QStringLiteral("Message Not Kept"), text, MsgBoxPicture::Error);
    else
        emit ended(text, {});
}

void OutboxSendJob::report(const QString &heading, const QString &message, int picture)
{
    m_gate->show(m_box, QString::fromUtf16(CSendMsgsThread::kTitle), heading, message, MsgBoxButtons::Ok, picture);
}
