#pragma once

#include "gateway/SendObserver.h"

#include <QString>

// The command line's observer of the send sequence: one line for each event, on standard
// output when the message went and on standard error otherwise.
class SendPrinter : public SendObserver
{
public:
    // recipients and pluginClass are named in the lines.
    SendPrinter(QString recipients, QString pluginClass);

    void notCreated(HResult status, const QString &reason) override;
    void memberUnknown(SendStep step, HResult status) override;
    void callFailed(SendStep step, HResult status) override;
    void proxyRefused(const QString &reason) override;
    void messageRefused(const QString &reason) override;
    void sent() override;

private:
    QString m_recipients;
    QString m_pluginClass;
};
