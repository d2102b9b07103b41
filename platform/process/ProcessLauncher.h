#pragma once

#include <QString>
#include <QStringList>

// Starts a program and waits until its process has ended. The production launcher is
// WaitingProcessLauncher; tests record what would have been started.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;

    // Starts program with arguments (an argument vector, never a shell command line) in the
    // calling program's current directory and returns once the process has ended, with no
    // time limit. False, at once, when the program cannot be started.
    virtual bool runAndWait(const QString &program, const QStringList &arguments) = 0;
};
