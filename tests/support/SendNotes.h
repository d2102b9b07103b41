#pragma once

#include "gateway/SendObserver.h"

#include <QString>

// An observer of the send sequence for tests that only need its last word: empty once the
// message went, otherwise the reason or status of the last event.
class SendNotes : public SendObserver
{
public:
    QString last;

    void notCreated(HResult status, const QString &reason) override
    {
        last = QStringLiteral("creating the plug-in failed: ") + describeStatus(status) + QLatin1Char(' ') + reason;
    }
    void memberUnknown(SendStep, HResult status) override { last = describeStatus(status); }
    void callFailed(SendStep, HResult status) override { last = describeStatus(status); }
    void proxyRefused(const QString &reason) override { last = reason; }
    void messageRefused(const QString &reason) override { last = reason; }
    void sent() override { last.clear(); }
};
