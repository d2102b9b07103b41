#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

#include <sys/types.h>

// The process ids of this process's children running the wizard program at wizardPath.
QList<pid_t> wizardChildren(const QString &wizardPath);

// True once the process catches SIGTERM: the wizard then ends its dialog when asked, as the
// desktop asks it, instead of being killed by the signal.
bool catchesTermination(pid_t pid);

// Watches, from the event loop, for a child running the wizard at wizardPath. Once `ready`
// says the wizard has opened its dialog, asks it to end the way the desktop does, with
// SIGTERM; a wizard still running after the give-up time is killed with SIGKILL.
class WizardCloser : public QObject
{
public:
    WizardCloser(const QString &wizardPath, std::function<bool()> ready, int giveUpMs = 30000);

    bool sawDialog() const { return m_sawDialog; }
    bool gaveUp() const { return m_gaveUp; }

private:
    void poll();

    QString m_wizardPath;
    std::function<bool()> m_ready;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_sawDialog = false;
    bool m_signalled = false;
    bool m_gaveUp = false;
};
