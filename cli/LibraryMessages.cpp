/*
 * Diverts what is written to the C library's stderr, and Qt's messages, into the capture that is
 * current on the writing thread. t_capture points to the newest one and each object remembers the
 * one it replaced, so captures nest and have to end in the reverse order of their creation.
 * Nothing is diverted until install has run.
 */
#include "cli/LibraryMessages.h"

#include "shared/ControlCharacters.h"

#include <QList>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

thread_local LibraryMessages *t_capture = nullptr;
QtMessageHandler g_previousHandler = nullptr;

ssize_t writeToStandardError(void *, const char *bytes, size_t size)
{
    if (LibraryMessages::keep(bytes, qsizetype(size)))
        return ssize_t(size);
    // Writes to the descriptor, since stderr itself now leads back into this function. A write may
    // take only part of the bytes: if 4 of 10 go out, the next round starts at bytes + 4.
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(STDERR_FILENO, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return done > 0 ? ssize_t(done) : -1;
        done += size_t(n);
    }
    return ssize_t(done);
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = message.toUtf8() + '\n';
    // Qt ends the program after a fatal message, so a captured one would never be shown.
    if (type != QtFatalMsg && LibraryMessages::keep(line.constData(), line.size()))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

void LibraryMessages::install()
{
    // The C library's stderr is a plain variable in glibc; libraries read it on each call,
    // so from here on their writes pass through writeToStandardError on their own thread.
    cookie_io_functions_t functions{};
    functions.write = writeToStandardError;
    if (FILE *routed = ::fopencookie(nullptr, "w", functions)) {
        // Without buffering, the bytes arrive during the library's own call, while the capture
        // they belong to is still current.
        std::setvbuf(routed, nullptr, _IONBF, 0);
        stderr = routed;
    }
    g_previousHandler = qInstallMessageHandler(handleMessage);
}

LibraryMessages::LibraryMessages()
    : m_outer(t_capture)
{
    t_capture = this;
}

LibraryMessages::~LibraryMessages()
{
    stop();
}

void LibraryMessages::stop()
{
    // The destructor calls stop again after an explicit stop; without this test the second call
    // could reset t_capture under a newer capture.
    if (m_active)
        t_capture = m_outer;
    m_active = false;
}

bool LibraryMessages::keep(const char *bytes, qsizetype size)
{
    if (!t_capture)
        return false;
    t_capture->m_bytes.append(bytes, size);
    return true;
}

QString LibraryMessages::text() const
{
    QStringList lines;
    // Lines are separated only here, because a library may write one line in several pieces. Kept
    // lines "a", "", "b", "a" give "a; b".
    for (const QByteArray &line : m_bytes.split('\n')) {
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (!text.isEmpty() && !lines.contains(text))
            lines.append(text);
    }
    return ControlCharacters::escaped(lines.join(QStringLiteral("; ")));
}

QString LibraryMessages::appendedTo(const QString &reason) const
{
    const QString said = text();
    return said.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, said);
}
