// The outbox's cost and the bulk sender's pace, against a gateway the installation's SMS
// component points at (the performance report sets up the sandbox gateway for it).
//
//   outbox_bench overhead INSTALL_DIR [MESSAGES]
//     MESSAGES text messages (default 1000) sent one after another as the send job sends
//     them, each twice in turn: by the send sequence alone and kept in an outbox (added
//     claimed, then marked). Prints plain_ms, outbox_ms and overhead (outbox / plain) in wall
//     time, the same in the sending thread's CPU time (plain_cpu_ms, outbox_cpu_ms,
//     cpu_overhead), the same in the whole process's CPU time (plain_process_cpu_ms,
//     outbox_process_cpu_ms, process_cpu_overhead), and outbox_us_per_message (the wall-time
//     difference per message).
//   outbox_bench bulk INSTALL_DIR RECIPIENTS RATE
//     One message to RECIPIENTS numbers through the bulk sender at RATE messages a second
//     (0: no limit). Prints bulk_ms, rate (measured, a second), and the resident memory at
//     a tenth, half and all of the run (rss_10_kb, rss_50_kb, rss_100_kb).
// Exits 1 when a message was not taken.

#include "gateway/SendObserver.h"
#include "gateway/SendSequence.h"
#include "messaging/SendMsgData.h"
#include "outbox/Outbox.h"
#include "outbox/send/BulkSend.h"
#include "outbox/send/OutboxMessage.h"
#include "outbox/send/RecordedSend.h"
#include "shared/ConfigNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

class Quiet : public SendObserver
{
public:
    void notCreated(HResult, const QString &) override {}
    void memberUnknown(SendStep, HResult) override {}
    void callFailed(SendStep, HResult) override {}
    void proxyRefused(const QString &) override {}
    void messageRefused(const QString &) override {}
    void sent() override {}
};

PluginMessage textTo(const QString &number)
{
    CSendMsgData record;
    record.kind = CSendMsgData::Kind::TextSms;
    record.sender = QStringLiteral("Vantiro");
    record.recipients = number;
    record.payload = QStringLiteral("Hello");
    return PluginMessage::fromRecord(record);
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

bool openOutbox(Outbox &outbox)
{
    QString error;
    if (outbox.open(&error))
        return true;
    std::fprintf(stderr, "outbox_bench: %s\n", qPrintable(error));
    return false;
}

// The CPU time this thread, or with CLOCK_PROCESS_CPUTIME_ID every thread of the process, has
// used, in nanoseconds.
qint64 cpuNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Spent
{
    qint64 wallNs = 0;
    qint64 cpuNs = 0;
    qint64 processCpuNs = 0;
};

// Runs `send` once and adds its wall and CPU time to `spent`; false when it failed.
template <typename Send>
bool timed(Spent &spent, Send send)
{
    QElapsedTimer timer;
    const qint64 process = cpuNs(CLOCK_PROCESS_CPUTIME_ID);
    const qint64 cpu = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    timer.start();
    const bool ok = send();
    spent.wallNs += timer.nsecsElapsed();
    spent.cpuNs += cpuNs(CLOCK_THREAD_CPUTIME_ID) - cpu;
    spent.processCpuNs += cpuNs(CLOCK_PROCESS_CPUTIME_ID) - process;
    return ok;
}

int overhead(const QString &installDir, int messages)
{
    const QTemporaryDir folder;
    Outbox outbox(folder.filePath(QStringLiteral("outbox.sqlite")));
    if (!openOutbox(outbox))
        return 1;
    const SendSequence sequence(ConfigNames::kPluginCode, installDir);
    const RecordedSend recorded(sequence, &outbox);
    const PluginMessage message = textTo(QStringLiteral("447700900001"));
    Quiet quiet;
    Spent plain;
    Spent kept;
    // One of each in turn, so that a slower moment of the machine falls on both alike.
    for (int i = 0; i < messages; ++i) {
        if (!timed(plain, [&] { return sequence.run(message, quiet); }))
            return 1;
        const bool sent = timed(kept, [&] {
            QList<qint64> parts;
            QString error;
            return recorded.keep(message, ConfigNames::kPluginCode, &parts, &error)
                   && recorded.run(message, parts, &quiet).taken;
        });
        if (!sent)
            return 1;
    }
    std::printf("plain_ms %.2f\noutbox_ms %.2f\noverhead %.3f\n", plain.wallNs / 1e6, kept.wallNs / 1e6,
                double(kept.wallNs) / plain.wallNs);
    // The sending thread's own CPU time: what a machine busy with other work does not blur.
    // The copies of the log into the database run on a thread of their own and are not in it.
    std::printf("plain_cpu_ms %.2f\noutbox_cpu_ms %.2f\ncpu_overhead %.3f\noutbox_us_per_message %.1f\n",
                plain.cpuNs / 1e6, kept.cpuNs / 1e6, double(kept.cpuNs) / plain.cpuNs,
                (kept.wallNs - plain.wallNs) / 1e3 / messages);
    // Every thread's: the copies of the log, and whatever else the outbox does beside the
    // sending thread while a send runs, are in it.
    std::printf("plain_process_cpu_ms %.2f\noutbox_process_cpu_ms %.2f\nprocess_cpu_overhead %.3f\n",
                plain.processCpuNs / 1e6, kept.processCpuNs / 1e6, double(kept.processCpuNs) / plain.processCpuNs);
    return 0;
}

int bulk(const QString &installDir, int recipients, double rate)
{
    const QTemporaryDir folder;
    Outbox outbox(folder.filePath(QStringLiteral("outbox.sqlite")));
    if (!openOutbox(outbox))
        return 1;
    QStringList numbers;
    for (int i = 0; i < recipients; ++i)
        numbers.append(QStringLiteral("44770%1").arg(i, 7, 10, QLatin1Char('0')));
    QString error;
    const std::optional<qint64> id =
        outbox.add(OutboxMessage::entryOf(textTo(numbers.first()), numbers, ConfigNames::kPluginCode), 1, &error);
    if (!id) {
        std::fprintf(stderr, "outbox_bench: %s\n", qPrintable(error));
        return 1;
    }
    const SendSequence sequence(ConfigNames::kPluginCode, installDir);
    BulkSend::Settings settings;
    settings.rate = rate;
    BulkSend send(outbox, sequence, settings);
    long rss[3] = {0, 0, 0};
    send.setProgress([&](const BulkSend::Progress &progress) {
        if (progress.done == progress.total / 10)
            rss[0] = residentKb();
        if (progress.done == progress.total / 2)
            rss[1] = residentKb();
        if (progress.done == progress.total)
            rss[2] = residentKb();
    });
    QElapsedTimer timer;
    timer.start();
    const QList<BulkSend::Failure> failures = send.run(*id);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!failures.isEmpty()) {
        std::fprintf(stderr, "outbox_bench: %lld failed, the first: %s\n", qint64(failures.size()),
                     qPrintable(failures.first().reason));
        return 1;
    }
    // The pace is measured from the first call to the last: N calls span N - 1 intervals.
    std::printf("bulk_ms %.2f\nrate %.2f\nrss_10_kb %ld\nrss_50_kb %ld\nrss_100_kb %ld\n", ms,
                (recipients - 1) / (ms / 1000), rss[0], rss[1], rss[2]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("overhead") && args.size() <= 4)
        return overhead(args[2], args.size() == 4 ? args[3].toInt() : 1000);
    if (args.size() == 5 && args[1] == QLatin1String("bulk"))
        return bulk(args[2], args[3].toInt(), args[4].toDouble());
    std::fprintf(stderr, "usage: outbox_bench overhead INSTALL_DIR [MESSAGES]\n"
                         "       outbox_bench bulk INSTALL_DIR RECIPIENTS RATE\n");
    return 2;
}
