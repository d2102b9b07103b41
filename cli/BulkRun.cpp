/*
 * Sends a list of outbox messages one after another and prints how each went. send() walks the
 * list and sendOne() does one message, with a QueuedSend that queuedSend() sets up from the rate,
 * proxy and stop function given beforehand. rateProblem() asks a sender set up the same way, so
 * its answer fits the rate a later send would use.
 */
#include "cli/BulkRun.h"

#include "cli/CommandLine.h"
#include "outbox/send/QueuedSend.h"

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
        // The timer starts with the object, so nothing is printed in a message's first second.
        if (!m_terminal || m_last.elapsed() < kProgressEveryMs)
            return;
        m_last.restart();
        const double seconds = double(m_started.elapsed()) / 1000;
        // The rate is the average since the start: 30 recipients after 2000 ms show as 15.0. With
        // no time passed it is 0, which avoids a division by zero.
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
    for (qint64 id : messages) {
        if (m_stop && m_stop())
            break;
        // sendOne() stands to the left of &&, so a message that failed does not keep the next from
        // being sent.
        allTaken = sendOne(id) && allTaken;
    }
    return allTaken ? CommandLine::kSucceeded : CommandLine::kFailed;
}

QString BulkRun::rateProblem(const QString &code) const
{
    const Result<double> rate = queuedSend().rateFor(code);
    return rate ? QString() : rate.message();
}

QueuedSend BulkRun::queuedSend() const
{
    QueuedSend send(m_outbox, m_installDir);
    if (m_rate)
        send.setRate(*m_rate);
    if (m_proxy)
        send.setProxy(*m_proxy);
    send.setStop(m_stop);
    return send;
}

bool BulkRun::sendOne(qint64 messageId)
{
    QueuedSend send = queuedSend();
    ProgressLine line;
    send.setProgress([&](const BulkSend::Progress &progress) { line.update(progress); });
    const QueuedSend::Outcome outcome = send.send(messageId);
    if (!outcome.error.isEmpty()) {
        CommandLine::fail(QStringLiteral("vantiro %1: ").arg(m_command) + outcome.error);
        return false;
    }
    // The done count includes the failed ones: 10 done with 2 failed means 8 were reached.
    CommandLine::say(QStringLiteral("Message %1 went to %2 of %3 recipients.")
                         .arg(messageId)
                         .arg(outcome.progress.done - outcome.progress.failed)
                         .arg(outcome.progress.total));
    for (const BulkSend::Failure &failure : outcome.failures)
        CommandLine::fail(QStringLiteral("vantiro %1: %2: %3").arg(m_command, failure.number, failure.reason));
    return outcome.failures.isEmpty();
}
