#pragma once

#include <QList>
#include <QString>

#include <functional>

class Outbox;
class SendSequence;

// Sends a message kept in the outbox to each of its recipients whose parts are queued, one
// plug-in call per recipient, paced at a rate. A gateway that throttles gets a pause that
// doubles each time it asks again, and the recipient goes again after it; the pace then
// starts over.
class BulkSend
{
public:
    struct Settings
    {
        double rate = 0;            // messages per second; 0 for as fast as the gateway takes them
        int throttlePauseMs = 500;  // the first pause after a throttling reply
        int throttleTries = 6;      // calls for one recipient before a throttling reply is a failure
    };
    struct Failure
    {
        QString number;
        QString reason;
    };
    struct Progress
    {
        int done = 0;   // recipients whose call has ended, taken or not
        int total = 0;  // recipients that were queued at the start
        int failed = 0;
    };

    BulkSend(Outbox &outbox, const SendSequence &sequence, Settings settings);

    // Called after each recipient's call.
    void setProgress(std::function<void(const Progress &)> progress) { m_progress = std::move(progress); }
    // Asked before each recipient's turn; true ends the run there, the rest left queued.
    void setStop(std::function<bool()> stop) { m_stop = std::move(stop); }

    // Sends message `messageId`; the recipients the gateway did not take, with the reasons.
    QList<Failure> run(qint64 messageId);

private:
    Outbox &m_outbox;
    const SendSequence &m_sequence;
    Settings m_settings;
    std::function<void(const Progress &)> m_progress;
    std::function<bool()> m_stop;
};
