#pragma once

#include "bitmap/Result.h"
#include "gateway/PluginMessage.h"
#include "gateway/ProxySettings.h"
#include "messaging/RecipientFile.h"
#include "outbox/send/BulkSend.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Outbox;

// A message the outbox holds, sent to its queued recipients one by one through the plug-in
// it was kept for, at the pace that plug-in's Config.xml entry sets (see
// GatewayConfig::readRate) unless another is given. Bulk sends from the command line and
// the editor, `vantiro outbox resume` and the editor's outbox runner all send this way.
class QueuedSend
{
public:
    struct Outcome
    {
        bool found = false;             // the outbox holds the message
        QString error;                  // why nothing was sent (no message, a rate that is not one)
        BulkSend::Progress progress;    // the last progress
        QList<BulkSend::Failure> failures;
    };

    QueuedSend(Outbox &outbox, QString installDir);

    // A pace instead of the plug-in's own (0 for as fast as the gateway takes them).
    void setRate(double rate) { m_rate = rate; }
    void setProxy(const ProxySettings &proxy) { m_proxy = proxy; }
    void setProgress(std::function<void(const BulkSend::Progress &)> progress) { m_progress = std::move(progress); }
    // Asked before each recipient; true leaves the rest queued.
    void setStop(std::function<bool()> stop) { m_stop = std::move(stop); }

    // The pace for the plug-in `code`: the one given, else its Config.xml entry's.
    Result<double> rateFor(const QString &code) const;

    Outcome send(qint64 messageId);

    // Adds `message` to the outbox for `recipients` (with their names), through the plug-in
    // `code`, all its parts queued, to go at `at` (invalid: as soon as a sender takes it);
    // its id, or nothing with the reason in `error`.
    static std::optional<qint64> keep(Outbox &outbox, const PluginMessage &message,
                                      const QList<RecipientFile::Recipient> &recipients, const QString &code,
                                      const QDateTime &at, QString *error);

private:
    Outbox &m_outbox;
    QString m_installDir;
    std::optional<double> m_rate;
    std::optional<ProxySettings> m_proxy;
    std::function<void(const BulkSend::Progress &)> m_progress;
    std::function<bool()> m_stop;
};
