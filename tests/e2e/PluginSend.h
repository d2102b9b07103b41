#pragma once

#include <QString>

// One text message through the installed gateway plug-in on the calling thread, by the send
// job's own sequence: the plug-in created by name from the registered installation, its
// proxy switched off, the message sent, and on refusal the plug-in's own explanation.
namespace PluginSend {

struct Outcome
{
    bool sent = false;
    QString report; // the plug-in's last error when not sent, or the failing call
};

Outcome text(const QString &recipient, const QString &text);

} // namespace PluginSend
