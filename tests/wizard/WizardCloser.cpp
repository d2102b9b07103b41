#include "tests/wizard/WizardCloser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kPollMs = 20;

} // namespace

QList<pid_t> wizardChildren(const QString &wizardPath)
{
    QList<pid_t> children;
    const QString wizard = QFileInfo(wizardPath).canonicalFilePath();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces, so read after the last ')'.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == ::getpid() &&
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == wizard)
            children << pid;
    }
    return children;
}

bool catchesTermination(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

WizardCloser::WizardCloser(const QString &wizardPath, std::function<bool()> ready, int giveUpMs)
    : m_wizardPath(wizardPath)
    , m_ready(std::move(ready))
    , m_deadline(giveUpMs)
{
    connect(&m_timer, &QTimer::timeout, this, &WizardCloser::poll);
    m_timer.start(kPollMs);
}

void WizardCloser::poll()
{
    const QList<pid_t> children = wizardChildren(m_wizardPath);
    if (children.isEmpty())
        return;
    if (m_deadline.hasExpired()) {
        m_gaveUp = true;
        for (pid_t pid : children)
            ::kill(pid, SIGKILL);
    } else if (!m_signalled && m_ready()) {
        m_sawDialog = true;
        m_signalled = true;
        for (pid_t pid : children)
            ::kill(pid, SIGTERM);
    }
}
