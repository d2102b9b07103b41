#include "cli/BatchConversion.h"

#include "cli/CommandLine.h"
#include "platform/files/AtomicBatch.h"

#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kKeptFreeBytes = 256 << 20;
constexpr int kHeapGrowthBytes = 16 << 20;

} // namespace

BatchConversion::Outcome BatchConversion::run(const QStringList &inputs, const QStringList &outputs,
                                              const Convert &convert, Failures failures)
{
    const bool reported = failures == Failures::Reported;
    const bool progress = reported && isatty(STDOUT_FILENO);
    const qsizetype total = inputs.size();
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> allWritten = true;
    std::mutex printing;
    qsizetype finished = 0;
    AtomicBatch written;
    const int cores = std::max(1, QThread::idealThreadCount());
    const qsizetype threads = std::min<qsizetype>(cores, total);
    // The cores no other file keeps busy go to decoding each picture in strips.
    const int decodeThreads = cores / int(threads);

    const auto work = [&] {
        for (qsizetype i = next++; i < total && (reported || allWritten); i = next++) {
            const QString error = convert(inputs[i], outputs[i], written, decodeThreads);
            if (!reported) {
                if (!error.isEmpty())
                    allWritten = false;
                continue;
            }
            const std::lock_guard lock(printing);
            ++finished;
            if (!error.isEmpty()) {
                allWritten = false;
                CommandLine::fail(error);
            } else if (progress) {
                CommandLine::say(QStringLiteral("[%1/%2] %3 -> %4").arg(finished).arg(total).arg(inputs[i], outputs[i]));
            }
        }
    };
    // Memory a worker frees stays for its next file: giving it back and taking it again
    // changes the process's memory map, which stalls the page faults of every other worker.
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    mallopt(M_TOP_PAD, kHeapGrowthBytes);
    mallopt(M_MMAP_THRESHOLD, kHeapGrowthBytes);
    std::vector<std::thread> workers;
    for (qsizetype t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    // Files not committed are removed by the batch, their targets untouched.
    if (!reported && !allWritten)
        return Outcome::Declined;
    // One flush to disk for every file, before any takes its place.
    for (const AtomicBatch::Failure &failure : written.commit()) {
        allWritten = false;
        CommandLine::fail(QStringLiteral("%1: the file cannot be written: %2").arg(failure.path, failure.reason));
    }
    return allWritten ? Outcome::AllWritten : Outcome::SomeFailed;
}
