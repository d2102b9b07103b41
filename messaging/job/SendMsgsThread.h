#pragma once

#include "messaging/SendMsgData.h"
#include "messaging/job/VantiroThread.h"
#include "platform/objects/ObjectStatus.h"
#include "shared/Logger.h"

#include <QString>

#include <memory>

class CGatewayPlugin;
class CMsgBoxDlg;
class ObjectServicesUse;
class SendReportGate;
struct MemberCall;

// One send job: on its own thread it creates the gateway plug-in, reads the proxy settings
// from Config.xml, calls InitProxy and SendSMSMessage (and GetLastError after a refusal),
// writes every step to the program's log file and reports the outcome through the sending
// dialog's message box, waiting for each report to be closed. It works on its own copy of
// the record; the message is never retried or stored.
//
// The installation and its log file are looked up when the job is made. The box must outlive the job; reports
// pass through the gate, which orders them among all jobs and can shut them off at exit.
class CSendMsgsThread : public CVantiroThread
{
    Q_OBJECT

public:
    static constexpr char16_t kTitle[] = u"Vantiro Send Message Manager";

    CSendMsgsThread(const CSendMsgData &data, CMsgBoxDlg &box, std::shared_ptr<SendReportGate> gate);

protected:
    void Run() override;

private:
    // The steps of Run; those returning bool give false when the job has ended.
    bool createPlugin(CGatewayPlugin &plugin, const QString &installDir);
    bool initProxy(CGatewayPlugin &plugin, const QString &installDir, ObjectServicesUse &use);
    bool explainRefusedProxy(CGatewayPlugin &plugin, ObjectServicesUse &use);
    void send(CGatewayPlugin &plugin);
    void explainRefusedMessage(CGatewayPlugin &plugin);

    void log(const QString &text);
    void logStatus(const QString &text, HResult status);
    void report(const QString &heading, const QString &message, int picture);

    const CSendMsgData m_data;
    CMsgBoxDlg &m_box;
    const std::shared_ptr<SendReportGate> m_gate;
    Logger m_log;
};
