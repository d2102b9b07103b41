#pragma once

#include "gateway/SendObserver.h"
#include "messaging/SendMsgData.h"
#include "messaging/job/VantiroThread.h"
#include "platform/objects/ObjectStatus.h"
#include "shared/Logger.h"

#include <QString>

#include <memory>

class CMsgBoxDlg;
class SendReportGate;

// One send job: on its own thread it runs the send sequence for the plug-in Config.xml
// names as the gateway ("CKL" where it names none), of the installation (creating the plug-in, reading the proxy settings from Config.xml, calling
// InitProxy and SendSMSMessage, and GetLastError after a refusal) and, as its observer,
// writes every step to the program's log file and reports the outcome through the sending
// dialog's message box, waiting for each report to be closed. It works on its own copy of
// the record. The message goes into the outbox, all its parts claimed before the one call
// for all its recipients and marked accepted or failed as soon as the plug-in has answered;
// it is never retried by the job.
//
// The installation and its log file are looked up when the job is made. The box must outlive the job; reports
// pass through the gate, which orders them among all jobs and can shut them off at exit.
class CSendMsgsThread : public CVantiroThread, private SendObserver
{
    Q_OBJECT

public:
    static constexpr char16_t kTitle[] = u"Vantiro Send Message Manager";

    CSendMsgsThread(const CSendMsgData &data, CMsgBoxDlg &box, std::shared_ptr<SendReportGate> gate);

protected:
    void Run() override;

private:
    // The log lines and reports of each step of the sequence.
    void notCreated(HResult status, const QString &reason) override;
    void memberUnknown(SendStep step, HResult status) override;
    void callFailed(SendStep step, HResult status) override;
    void proxyRefused(const QString &reason) override;
    void messageRefused(const QString &reason) override;
    void sent() override;

    void log(const QString &text);
    void logStatus(const QString &text, HResult status);
    void report(const QString &heading, const QString &message, int picture);

    const CSendMsgData m_data;
    CMsgBoxDlg &m_box;
    const std::shared_ptr<SendReportGate> m_gate;
    Logger m_log;
};
