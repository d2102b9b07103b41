#pragma once

#include "bitmap/ImageKind.h"
#include "messaging/SendMsgData.h"
#include "tests/plugin/PluginInstallation.h"

#include <QStringList>

// A registered installation for send jobs: the SMS component, the gateway account of the
// fake gateway and logging on; the plug-in (the staged one or the scripted stand-in) is
// linked in on request.
class JobInstallation : public PluginInstallation
{
public:
    JobInstallation();

    // Links the scripted stand-in of the plug-in into Plugins/CKL/ and sets its script.
    void linkScriptedPlugin(const QString &script) const;
    // The send job's own log lines, in order, without their common prefix.
    QStringList jobLines() const;
    // The scripted stand-in's records of its calls, in order.
    QStringList scriptedCalls() const;
};

// Records of each kind, to one recipient.
namespace JobRecords {
extern const QString kRecipient;
QString bitString(ImageKind kind);
CSendMsgData logo(const QString &country, const QString &network);
CSendMsgData picture(const QString &text);
CSendMsgData text(const QString &text);
} // namespace JobRecords
