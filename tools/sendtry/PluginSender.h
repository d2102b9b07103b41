#pragma once

#include "tools/sendtry/TrialMessage.h"

#include <QString>

// Sends one message through the gateway plug-in of an installation exactly as the main
// program does: the object services create "Plugins.CKL", and InitProxy, SendSMSMessage and,
// after a refusal, GetLastError are called by member name with automation values.
class PluginSender
{
public:
    struct Outcome
    {
        bool sent = false;
        QString report; // what to tell the user, sent or not
    };

    // Runs on the calling thread, beginning and ending its use of the object services.
    static Outcome send(const QString &installDir, const TrialMessage &message);

private:
    static Outcome failed(const QString &step, qint32 status, const QString &detail = QString());
};
