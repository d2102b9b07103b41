/*
 * Starts a program, waits without limit for the start to succeed or fail, then runs a local event
 * loop until the process is no longer running.
 */
#include "platform/process/WaitingProcessLauncher.h"

#include <QEventLoop>
#include <QProcess>

bool WaitingProcessLauncher::runAndWait(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The program gets none of ours: its standard channels lead nowhere.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return false;
    // The state is tested before the loop is entered, because a process that ended during
    // waitForStarted() has already emitted finished, and nothing would then quit the loop.
    while (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}
