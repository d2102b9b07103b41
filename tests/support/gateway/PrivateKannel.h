#pragma once

#include "tools/kannel/KannelBoxes.h"
#include "tools/kannel/KannelSmscSink.h"

#include <QString>

#include <memory>

// A real Kannel for a test: Debian's bearerbox and smsbox on free loopback ports with a
// generated configuration in a private folder, handing every message to an SMSC sink of
// ours, and one sendsms user. Stopped (by process id) when the object goes.
class PrivateKannel
{
public:
    static constexpr const char *kUser = "vantiro";
    static constexpr const char *kPassword = "kannel-test-pw";

    PrivateKannel();
    ~PrivateKannel();

    // Starts the sink and both boxes; false with the reason in `error`.
    bool start(QString *error);
    // True when Debian's Kannel is installed here; a test without it skips.
    static bool installed();

    KannelSmscSink &sink() { return *m_sink; }
    KannelBoxes &boxes() { return *m_boxes; }
    QString sendsmsUrl() const { return m_boxes->sendsmsUrl(); }
    // Waits up to `ms` for the sink to have taken `count` messages.
    bool waitForMessages(int count, int ms = 30000) const;

private:
    std::unique_ptr<KannelSmscSink> m_sink;
    std::unique_ptr<KannelBoxes> m_boxes;
};
