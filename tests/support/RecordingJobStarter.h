#pragma once

#include "messaging/SendJobStarter.h"
#include "messaging/SendMsgData.h"

#include <QList>

// Starts no job: keeps a copy of every record a sending dialog hands over, with the message
// box the job would report through.
class RecordingJobStarter : public SendJobStarter
{
public:
    struct Job {
        CSendMsgData data;
        CMsgBoxDlg *box = nullptr;
    };

    void start(const CSendMsgData &data, CMsgBoxDlg &box) override { m_jobs.append({data, &box}); }

    const QList<Job> &jobs() const { return m_jobs; }

private:
    QList<Job> m_jobs;
};
