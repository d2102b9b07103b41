#include "cli/BatchConversion.h"

#include "cli/CommandLine.h"
#include "cli/FileConversion.h"
#include "editor/import/PictureFile.h"

#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

bool BatchConversion::run(const QStringList &inputs, const QStringList &outputs, const ConversionRequest &request)
{
    const bool progress = isatty(STDOUT_FILENO);
    const qsizetype total = inputs.size();
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> allWritten = true;
    std::mutex printing;
    qsizetype finished = 0;

    const auto work = [&] {
        for (qsizetype i = next++; i < total; i = next++) {
            const QString error = FileConversion::run(inputs[i], outputs[i], request);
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
    return allWritten;
}
