#pragma once

class CMsgBoxDlg;
struct CSendMsgData;
struct OutboxDelivery;

// Starts one send job for a sending dialog and returns at once; the job works on its own
// copy of the record and reports through the dialog's message box, which outlives the job.
// The production implementation is SendJobLauncher (messaging/job), which runs each job as a
// CSendMsgsThread; dialog tests record what was started.
class SendJobStarter
{
public:
    virtual ~SendJobStarter() = default;
    virtual void start(const CSendMsgData &data, CMsgBoxDlg &box) = 0;
    // The same for a message the outbox carries out: kept there for the delivery's
    // recipients (the record's are not read) and sent to them one by one, or kept until the
    // delivery's time.
    virtual void startThroughOutbox(const CSendMsgData &data, const OutboxDelivery &delivery, CMsgBoxDlg &box) = 0;
};
