// Send-job throughput: JOBS text messages sent one after another, each as the send job sends
// it: the send sequence on a thread of its own (which begins its use of the object services,
// creates the gateway plug-in of the installation, reads the proxy settings from its
// Config.xml, calls InitProxy and SendSMSMessage, and releases the plug-in).
//
//   send_bench INSTALL_DIR [JOBS]
//
// INSTALL_DIR is an installation whose Config.xml holds an account and whose SMS component
// points at a gateway (the performance report sets up the sandbox gateway for it). Prints
//   jobs_ms <wall time of all jobs>
//   job_ms <mean per job>
// and exits 1 when any job was not accepted.

#include "gateway/SendObserver.h"
#include "gateway/SendSequence.h"
#include "messaging/SendMsgData.h"
#include "shared/ConfigNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <thread>

namespace {

// Keeps the first failure the sequence tells of.
class FailureNote : public SendObserver
{
public:
    QString failure;

    void notCreated(HResult status, const QString &reason) override { note(describeStatus(status) + QLatin1Char(' ') + reason); }
    void memberUnknown(SendStep, HResult status) override { note(describeStatus(status)); }
    void callFailed(SendStep, HResult status) override { note(describeStatus(status)); }
    void proxyRefused(const QString &reason) override { note(QStringLiteral("InitProxy refused: ") + reason); }
    void messageRefused(const QString &reason) override { note(reason); }
    void sent() override {}

private:
    void note(const QString &text)
    {
        if (failure.isEmpty())
            failure = text;
    }
};

// One job on a thread of its own; the failure, when there is one, in error.
bool sendOne(const QString &installDir, const CSendMsgData &record, QString *error)
{
    bool accepted = false;
    std::thread job([&] {
        FailureNote note;
        accepted = SendSequence(ConfigNames::kPluginCode, installDir).run(PluginMessage::fromRecord(record), note);
        *error = note.failure;
    });
    job.join();
    return accepted;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: send_bench INSTALL_DIR [JOBS]\n");
        return 2;
    }
    const QString installDir = args.at(1);
    const int jobs = args.size() == 3 ? args.at(2).toInt() : 100;

    CSendMsgData record;
    record.kind = CSendMsgData::Kind::TextSms;
    record.sender = QStringLiteral("Vantiro");
    record.recipients = QStringLiteral("447700900001");
    record.payload = QStringLiteral("Hello");

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < jobs; ++i) {
        QString error;
        if (!sendOne(installDir, record, &error)) {
            std::fprintf(stderr, "send_bench: job %d failed: %s\n", i + 1, qPrintable(error));
            return 1;
        }
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("jobs_ms %.2f\njob_ms %.3f\n", ms, ms / jobs);
    return 0;
}
