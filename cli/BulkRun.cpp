#include "cli/BulkRun.h"

#include "cli/CommandLine.h"
#include "gateway/SendSequence.h"
#include "outbox/Outbox.h"
#include "outbox/send/BulkSend.h"

#include <QElapsedTimer>

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

constexpr qint64 kProgressEveryMs = 1000;

// One line of progress a second, on a terminal only.
class ProgressLine
{
public:
    ProgressLine()
        : m_terminal(::isatty(STDOUT_FILENO) == 1)
    {
        m_started.start();
        m_last.start();
    }

    void update(const BulkSend::Progress &progress)
    {
        if (!m_terminal || m_last.elapsed() < kProgressEveryMs)
            return;
        m_last.restart();
        const double seconds = double(m_started.elapsed()) / 1000;
        CommandLine::say(QStringLiteral("%1 of %2 recipients done, %3 failed, %4 a second")
                             .arg(progress.done)
                             .arg(progress.total)
                             .arg(progress.failed)
                             .arg(seconds > 0 ? progress.done / seconds : 0, 0, 'f', 1));
    }

private:
    bool m_terminal;
    QElapsedTimer m_started;
    QElapsedTimer m_last;
};

} // namespace

BulkRun::BulkRun(Outbox &outbox, QString installDir, QString command)
    : m_outbox(outbox)
    , m_installDir(std::move(installDir))
    , m_command(std::move(command))
{
}

int BulkRun::send(const QList<qint64> &messages)
{
    bool allTaken = true;
    for (qint64 id : messages)
        allTaken = sendOne(id) && allTaken;
    return allTaken ? CommandLine::kSucceeded : CommandLine::kFailed;
}

bool BulkRun::sendOne(qint64 messageId)
{
    const std::optional<OutboxEntry> entry = m_outbox.entry(messageId);
    if (!entry) {
        CommandLine::fail(QStringLiteral("vantiro %1: the outbox holds no message %2").arg(m_command).arg(messageId));
        return false;
    }
    SendSequence sequence(entry->gateway, m_installDir);
    if (m_proxy)
        sequence.setProxy(*m_proxy);
    BulkSend::Settings settings;
    settings.rate = m_rate;
    BulkSend bulk(m_outbox, sequence, settings);
    ProgressLine line;
    BulkSend::Progress last;
    bulk.setProgress([&](const BulkSend::Progress &progress) {
        last = progress;
        line.update(progress);
    });
    const QList<BulkSend::Failure> failures = bulk.run(messageId);
    CommandLine::say(QStringLiteral("Message %1 went to %2 of %3 recipients.")
                         .arg(messageId)
                         .arg(last.done - last.failed)
                         .arg(last.total));
    for (const BulkSend::Failure &failure : failures)
        CommandLine::fail(QStringLiteral("vantiro %1: %2: %3").arg(m_command, failure.number, failure.reason));
    return failures.isEmpty();
}
