#pragma once

#include "platform/process/ProcessLauncher.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Starts nothing: records every program it is asked to run and answers as configured. An
// optional action stands for what the program does while it runs (a wizard writing
// Config.xml, say); it runs only when the start is answered as successful.
class RecordingProcessLauncher : public ProcessLauncher
{
public:
    struct Call {
        QString program;
        QStringList arguments;
    };

    bool runAndWait(const QString &program, const QStringList &arguments) override;

    void setStarts(bool starts) { m_starts = starts; }
    void setAction(const std::function<void()> &action) { m_action = action; }
    const QList<Call> &calls() const { return m_calls; }

private:
    bool m_starts = true;
    std::function<void()> m_action;
    QList<Call> m_calls;
};
