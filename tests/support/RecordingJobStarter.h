#pragma once

#include "messaging/OutboxDelivery.h"
#include "messaging/SendJobStarter.h"
#include "messaging/SendMsgData.h"

#include <QList>

#include <optional>

// Starts no job: keeps a copy of every record a sending dialog hands over, with the message
// box the job would report through and, for a job through the outbox, its delivery.
class RecordingJobStarter : public SendJobStarter
{
public:
    struct Job {
        CSendMsgData data;
        CMsgBoxDlg *box = nullptr;
        std::optional<OutboxDelivery> delivery; // for a job through the outbox
    };

    void start(const CSendMsgData &data, CMsgBoxDlg &box) override { m_jobs.append({data, &box, std::nullopt}); }
    void startThroughOutbox(const CSendMsgData &data, const OutboxDelivery &delivery, CMsgBoxDlg &box) override
    {
        m_jobs.append({data, &box, delivery});
    }

    const QList<Job> &jobs() const { return m_jobs; }

private:
    QList<Job> m_jobs;
};
