#pragma once

#include "messaging/OutboxDelivery.h"
#include "messaging/SendMsgData.h"
#include "messaging/job/VantiroThread.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class CMsgBoxDlg;
class SendReportGate;

// A send job the outbox carries out, on its own thread: the message is kept in the outbox
// for the delivery's recipients, through the gateway Config.xml names, and then sent to them
// one by one at that gateway's rate (telling its progress and, at the end, the recipients
// the gateway did not take), or left there until the delivery's time, which the message box
// confirms. A gateway, outbox or rate that cannot be used ends the job before anything is
// kept; a job at once says why through ended(), a later one through the message box.
class OutboxSendJob : public CVantiroThread
{
    Q_OBJECT

public:
    OutboxSendJob(const CSendMsgData &data, const OutboxDelivery &delivery, CMsgBoxDlg &box,
                  std::shared_ptr<SendReportGate> gate);

    // Leaves the recipients not yet called queued; thread-safe.
    void requestStop() override { *m_stop = true; }
    // The flag requestStop() sets, for whoever may stop the job after it is gone.
    std::shared_ptr<std::atomic<bool>> stopFlag() const { return m_stop; }

signals:
    // The message was kept as message `id`; the calls begin.
    void started(qint64 id, int total);
    void progressed(int done, int total, int failed);
    // The job is over: what went, in one line, and each recipient the gateway did not take
    // with the reason.
    void ended(const QString &summary, const QStringList &failures);

protected:
    void Run() override;

private:
    void report(const QString &heading, const QString &message, int picture);
    void fail(const QString &reason);

    const CSendMsgData m_data;
    const OutboxDelivery m_delivery;
    CMsgBoxDlg &m_box;
    const std::shared_ptr<SendReportGate> m_gate;
    const std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
};
