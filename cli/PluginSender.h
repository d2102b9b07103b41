#pragma once

#include "messaging/send/PluginMessage.h"
#include "messaging/send/ProxySettings.h"

#include <QString>

// Sends one message through the gateway plug-in of an installation with the send job's own
// sequence: "Plugins.CKL" created by name, then InitProxy, SendSMSMessage and, after a
// refusal, GetLastError.
class PluginSender
{
public:
    struct Outcome
    {
        bool sent = false;
        QString report; // what to tell the user, sent or not
    };

    // Runs on the calling thread, beginning and ending its use of the object services.
    static Outcome send(const QString &installDir, const ProxySettings &proxy, const PluginMessage &message);

private:
    static Outcome failed(const QString &step, qint32 status, const QString &detail = QString());
};
