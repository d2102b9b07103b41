/*
 * Open and save calls draw on one queue, so answers must be queued in the order the calls come.
 */
#include "tests/support/ScriptedFileDialogs.h"

QString ScriptedFileDialogs::openFileName(QWidget *, const QString &filter)
{
    return next(false, filter);
}

QString ScriptedFileDialogs::saveFileName(QWidget *, const QString &filter)
{
    return next(true, filter);
}

QString ScriptedFileDialogs::next(bool save, const QString &filter)
{
    m_calls << Call{save, filter};
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}
