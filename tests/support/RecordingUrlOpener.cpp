/*
 * Opens nothing; the address is recorded whatever the configured answer is.
 */
#include "tests/support/RecordingUrlOpener.h"

bool RecordingUrlOpener::open(const QUrl &url)
{
    m_opened << url;
    return m_result;
}
