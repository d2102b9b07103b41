#pragma once

#include "gateway/ProxySettings.h"
#include "outbox/send/QueuedSend.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Outbox;

// The command line's run of messages kept in the outbox, each to its queued recipients one
// by one at a rate (the one given, else the gateway's own): a line of progress each second when standard output is a terminal,
// then one line for what went and one on standard error for each recipient the gateway
// did not take.
class BulkRun
{
public:
    // `command` names the subcommand in the lines ("send", "outbox").
    BulkRun(Outbox &outbox, QString installDir, QString command);

    // Instead of each gateway's own rate.
    void setRate(double rate) { m_rate = rate; }
    void setProxy(const ProxySettings &proxy) { m_proxy = proxy; }
    // Asked before each recipient's turn; true leaves the rest queued, and the messages after.
    void setStop(std::function<bool()> stop) { m_stop = std::move(stop); }

    // Sends each message; the program's exit status, 1 when any recipient failed.
    int send(const QList<qint64> &messages);
    // Why a message through the gateway `code` would not go at the rate it is to take (a
    // Rate in Config.xml that is not one); empty when it would.
    QString rateProblem(const QString &code) const;

private:
    bool sendOne(qint64 messageId);
    QueuedSend queuedSend() const;

    Outbox &m_outbox;
    QString m_installDir;
    QString m_command;
    std::optional<double> m_rate;
    std::optional<ProxySettings> m_proxy;
    std::function<bool()> m_stop;
};
