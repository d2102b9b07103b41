#pragma once

class CMsgBoxDlg;
struct CSendMsgData;

// Starts one send job for a sending dialog and returns at once; the job works on its own
// copy of the record and reports through the dialog's message box, which outlives the job.
// The production implementation is SendJobLauncher (messaging/job), which runs each job as a
// CSendMsgsThread; dialog tests record what was started.
class SendJobStarter
{
public:
    virtual ~SendJobStarter() = default;
    virtual void start(const CSendMsgData &data, CMsgBoxDlg &box) = 0;
};
