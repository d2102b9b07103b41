#pragma once

#include "editor/window/FileDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

// File dialogs that answer from a script instead of asking anyone: each call takes the next
// queued answer (an empty string stands for Cancel; an empty queue cancels) and records the
// filter it was asked with.
class ScriptedFileDialogs : public FileDialogs
{
public:
    struct Call
    {
        bool save = false;
        QString filter;
    };

    void queue(const QString &answer) { m_answers << answer; }
    const QList<Call> &calls() const { return m_calls; }

    QString openFileName(QWidget *parent, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &filter) override;

private:
    QString next(bool save, const QString &filter);

    QStringList m_answers;
    QList<Call> m_calls;
};
