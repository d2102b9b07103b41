// Prints how long one refresh of the Outbox window takes (reading the outbox and rebuilding
// its rows) on the window thread, for the two shapes a large outbox takes:
//   refresh_bulk_10000_ms <median, one message to 10,000 recipients>
//   refresh_1000_messages_ms <median, 1,000 messages to one recipient each>
//   tick_unchanged_ms <median of the timer's check on the bulk outbox when nothing changed>
// The window's timer reads again every two seconds while shown when another connection has
// changed the outbox, so the refresh figures are what a busy outbox takes from the editor's
// event loop each time, and the tick figure what an idle one takes. The outboxes are
// written to a temporary folder.

#include "outbox/Outbox.h"
#include "outbox/window/OutboxWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 11;

OutboxEntry textTo(int recipients, int first)
{
    OutboxEntry message;
    message.kind = 3;
    message.payload = QStringLiteral("Doors open at seven");
    for (int i = 0; i < recipients; ++i)
        message.recipients.append({0, QStringLiteral("4477009%1").arg(first + i, 5, 10, QLatin1Char('0')), QString(), {}});
    return message;
}

bool fill(const QString &path, int messages, int recipients)
{
    Outbox outbox(path);
    QString error;
    if (!outbox.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    for (int i = 0; i < messages; ++i)
        if (!outbox.add(textTo(recipients, i), 1, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
    return true;
}

// The median of kRuns calls of step on a shown window over path, in milliseconds.
double medianMs(const QString &path, void (OutboxWindow::*step)())
{
    OutboxWindow window(path);
    window.show();
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        (window.*step)();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString bulk = dir.filePath(QStringLiteral("bulk.sqlite"));
    const QString many = dir.filePath(QStringLiteral("many.sqlite"));
    if (!dir.isValid() || !fill(bulk, 1, 10000) || !fill(many, 1000, 1))
        return 1;
    std::printf("refresh_bulk_10000_ms %.1f\n", medianMs(bulk, &OutboxWindow::refresh));
    std::printf("refresh_1000_messages_ms %.1f\n", medianMs(many, &OutboxWindow::refresh));
    std::printf("tick_unchanged_ms %.2f\n", medianMs(bulk, &OutboxWindow::refreshIfChanged));
    return 0;
}
