/*
 * Builds a name from the process id and the start time in /proc, and later tells by the same two
 * values whether that process still runs.
 */
#include "outbox/SenderProcess.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>

namespace {

// The 22nd field of /proc/<pid>/stat, counted after the command name, which is in
// parentheses and may itself hold spaces and parentheses.
constexpr int kStartTimeField = 19;

} // namespace

QString SenderProcess::startTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return QString();
    // The text after ") " begins with the 3rd field, so the 22nd stands at index 22 - 3 = 19.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > kStartTimeField ? QString::fromLatin1(fields[kStartTimeField]) : QString();
}

QString SenderProcess::current()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return QStringLiteral("%1:%2").arg(pid).arg(startTime(pid));
}

bool SenderProcess::isAlive(const QString &name)
{
    bool ok = false;
    const qint64 pid = name.section(QLatin1Char(':'), 0, 0).toLongLong(&ok);
    if (!ok || pid <= 0)
        return true;
    // Signal 0 delivers nothing and only tests that the id exists; a permission error still means
    // a running process, so only ESRCH counts as gone.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const QString started = name.section(QLatin1Char(':'), 1);
    const QString now = startTime(pid);
    return started.isEmpty() || now.isEmpty() || now == started;
}
