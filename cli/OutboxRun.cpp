#include "cli/OutboxRun.h"

#include "cli/BulkRun.h"
#include "cli/CommandLine.h"
#include "gateway/GatewayConfig.h"
#include "gateway/GatewayStatusQuery.h"
#include "gateway/KannelSettings.h"
#include "outbox/Outbox.h"
#include "outbox/status/ReportReceiver.h"
#include "outbox/status/StatusPoller.h"
#include "shared/ConfigNames.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kCommand = QStringLiteral("vantiro outbox run: ");

// The signal handlers' way into the event loop: a byte written to one end of a socket pair.
int g_stopPipe[2] = {-1, -1};
// And into a send under way, which waits for its turns outside the event loop.
volatile std::sig_atomic_t g_stopAsked = 0;

void onStopSignal(int)
{
    g_stopAsked = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[0], &byte, 1);
}

// Ends the event loop on SIGINT or SIGTERM for as long as it lives.
class StopOnSignal
{
public:
    StopOnSignal()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_stopPipe) != 0)
            return;
        g_stopAsked = 0;
        m_notifier = std::make_unique<QSocketNotifier>(g_stopPipe[1], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &m_oldInt);
        ::sigaction(SIGTERM, &action, &m_oldTerm);
    }
    ~StopOnSignal()
    {
        if (!m_notifier)
            return;
        ::sigaction(SIGINT, &m_oldInt, nullptr);
        ::sigaction(SIGTERM, &m_oldTerm, nullptr);
        m_notifier.reset();
        ::close(g_stopPipe[0]);
        ::close(g_stopPipe[1]);
        g_stopPipe[0] = g_stopPipe[1] = -1;
    }
    bool armed() const { return m_notifier != nullptr; }
    static bool asked() { return g_stopAsked != 0; }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_oldInt = {};
    struct sigaction m_oldTerm = {};
};

QString reportUrlOf(const QString &installDir)
{
    if (installDir.isEmpty())
        return KannelSettings::kDefaultReportUrl;
    return GatewayConfig::ofInstallation(installDir).readReportUrl(ConfigNames::kKannelCode);
}

// Asks the first gateway how the parts it accepted fare, when a question is due, and says
// what it learnt.
void askStatuses(StatusPoller &statuses)
{
    if (const std::optional<QDateTime> due = statuses.nextDue(); !due || *due > QDateTime::currentDateTimeUtc())
        return;
    GatewayStatusQuery query;
    const StatusPoller::Run run = statuses.poll(query);
    if (!run.error.isEmpty())
        CommandLine::fail(kCommand + QStringLiteral("the gateway cannot be asked how messages fare: ") + run.error);
    if (run.delivered + run.failed + run.expired > 0)
        CommandLine::say(QStringLiteral("Status from the gateway: %1 parts delivered, %2 failed, %3 expired")
                             .arg(run.delivered)
                             .arg(run.failed)
                             .arg(run.expired));
}

} // namespace

int OutboxRun::serve(Outbox &outbox, const QString &installDir, const QString &listen)
{
    const QString url = reportUrlOf(installDir);
    if (url.isEmpty())
        return CommandLine::fail(kCommand + QStringLiteral("the installation's Config.xml cannot be read"));
    QString error;
    const std::optional<ReportAddress> address = ReportAddress::fromUrl(url, listen, &error);
    if (!address)
        return CommandLine::fail(kCommand + error);
    ReportReceiver receiver(outbox);
    // The editor takes the reports itself while it runs; without an address of its own asked
    // for, this one still asks the first gateway and sends what is due.
    const bool taking = receiver.listen(*address, &error);
    if (!taking && !listen.isEmpty())
        return CommandLine::fail(kCommand + error);
    if (!taking)
        CommandLine::fail(kCommand + QStringLiteral("takes no delivery reports: ") + error);
    QObject::connect(&receiver, &ReportReceiver::recorded, [](const QString &id, PartState state, int parts) {
        CommandLine::say(QStringLiteral("Report %1: %2 (%3 %4)")
                             .arg(id, PartStates::name(state))
                             .arg(parts)
                             .arg(parts == 1 ? QStringLiteral("part") : QStringLiteral("parts")));
    });
    QObject::connect(&receiver, &ReportReceiver::refused, [](const QByteArray &why) {
        CommandLine::fail(kCommand + QStringLiteral("refused a request: ") + QString::fromLatin1(why));
    });
    const StopOnSignal stop;
    if (!stop.armed())
        return CommandLine::fail(kCommand + QStringLiteral("cannot watch for the stop signals"));
    // A send answers reports meanwhile (the gateway link waits in an event loop), and must
    // not start another.
    QTimer scheduled;
    bool sending = false;
    StatusPoller statuses(outbox);
    QObject::connect(&scheduled, &QTimer::timeout, [&] {
        if (sending || installDir.isEmpty() || StopOnSignal::asked())
            return;
        sending = true;
        // Messages kept without a time belong to the sender that keeps them (a bulk send
        // going on). A stop leaves the recipients after the call under way queued.
        if (const QList<qint64> due = outbox.scheduledDue(QDateTime::currentDateTimeUtc()); !due.isEmpty()) {
            BulkRun run(outbox, installDir, QStringLiteral("outbox run"));
            run.setStop(&StopOnSignal::asked);
            run.send(due);
        }
        if (!StopOnSignal::asked())
            askStatuses(statuses);
        sending = false;
    });
    scheduled.start(1000);
    if (taking)
        CommandLine::say(QStringLiteral("Taking Kannel's delivery reports for %1 on %2 port %3; stop with Ctrl+C.")
                             .arg(url, address->host.toString())
                             .arg(receiver.port()));
    else
        CommandLine::say(QStringLiteral("Sending scheduled messages and asking the gateway how messages fare; stop with Ctrl+C."));
    QCoreApplication::exec();
    CommandLine::say(QStringLiteral("Stopped."));
    return CommandLine::kSucceeded;
}
