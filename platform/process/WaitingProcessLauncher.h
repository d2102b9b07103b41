#pragma once

#include "platform/process/ProcessLauncher.h"

// Runs the process through QProcess and waits in a local event loop that handles no user
// input: the calling thread's windows keep repainting and queued calls are served, but
// clicks and keys wait until the process has ended.
class WaitingProcessLauncher : public ProcessLauncher
{
public:
    bool runAndWait(const QString &program, const QStringList &arguments) override;
};
