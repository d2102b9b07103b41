#include "cli/BatchConversion.h"

#include "cli/CommandLine.h"
#include "cli/FileConversion.h"
#include "editor/import/PictureFile.h"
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

bool BatchConversion::run(const QStringList &inputs, const QStringList &outputs, const ConversionRequest &request)
{
    const bool progress = isatty(STDOUT_FILENO);
    const qsizetype total = inputs.size();
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> allWritten = true;
    std::mutex printing;
    qsizetype finished = 0;
    AtomicBatch written;

    const auto work = [&] {
        for (qsizetype i = next++; i < total; i = next++) {
            const QString error = FileConversion::run(inputs[i], outputs[i], request, &written);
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
    const int cores = std::max(1, QThread::idealThreadCount());
    const qsizetype threads = std::min<qsizetype>(cores, total);
    // The cores no other file keeps busy go to decoding each picture in strips.
    PictureFile::setDecodeThreads(cores / int(threads));
    std::vector<std::thread> workers;
    for (qsizetype t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    // One flush to disk for every file, before any takes its place.
    for (const AtomicBatch::Failure &failure : written.commit()) {
        allWritten = false;
        CommandLine::fail(QStringLiteral("%1: the file cannot be written: %2").arg(failure.path, failure.reason));
    }
    return allWritten;
}
