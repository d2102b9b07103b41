/*
 * The call is recorded before the answer is considered, so a refused start shows up too.
 */
#include "tests/support/RecordingProcessLauncher.h"

bool RecordingProcessLauncher::runAndWait(const QString &program, const QStringList &arguments)
{
    m_calls.append({program, arguments});
    if (m_starts && m_action)
        m_action();
    return m_starts;
}
