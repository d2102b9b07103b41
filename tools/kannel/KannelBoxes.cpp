#include "tools/kannel/KannelBoxes.h"

#include "tools/kannel/KannelConfig.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// How long a box may take to answer on its port, and to end once asked to.
constexpr int kStartMs = 15000;
constexpr int kStopMs = 5000;

bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

} // namespace

KannelBoxes::KannelBoxes(KannelSetup setup)
    : m_setup(std::move(setup)), m_configPath(m_setup.folder + QStringLiteral("/kannel.conf"))
{
}

KannelBoxes::~KannelBoxes()
{
    stop();
}

quint16 KannelBoxes::freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QString KannelBoxes::program(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")})
                            : onPath;
}

bool KannelBoxes::start(QString *error)
{
    const QByteArray config = KannelConfig::text(m_setup, error);
    if (config.isEmpty())
        return false;
    QFile file(m_configPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(config) != config.size() || !file.flush()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(m_configPath, file.errorString());
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.close();
    return startBox(m_bearerbox, QStringLiteral("bearerbox"), m_setup.adminPort, error)
           && startBox(m_smsbox, QStringLiteral("smsbox"), m_setup.sendsmsPort, error);
}

bool KannelBoxes::startBox(std::unique_ptr<QProcess> &process, const QString &name, quint16 port, QString *error)
{
    const QString path = program(name);
    if (path.isEmpty()) {
        *error = QStringLiteral("%1 is not installed (Debian package kannel)").arg(name);
        return false;
    }
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(m_setup.folder + QLatin1Char('/') + name + QStringLiteral(".out"));
    process->start(path, {m_configPath});
    if (!process->waitForStarted()) {
        *error = QStringLiteral("Cannot start %1: %2").arg(path, process->errorString());
        return false;
    }
    const QDeadlineTimer deadline(kStartMs);
    while (!answers(port)) {
        if (process->state() != QProcess::Running || deadline.hasExpired()) {
            *error = QStringLiteral("%1 did not answer on 127.0.0.1:%2%3").arg(name).arg(port).arg(logTail(name));
            stopProcess(process);
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

QString KannelBoxes::logTail(const QString &name) const
{
    QFile log(m_setup.folder + QLatin1Char('/') + name + QStringLiteral(".log"));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    return QStringLiteral(": ") + QString::fromUtf8(lines.mid(qMax(0, int(lines.size()) - 3)).join(" | "));
}

void KannelBoxes::stopProcess(std::unique_ptr<QProcess> &process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(kStopMs)) {
            process->kill();
            process->waitForFinished(kStopMs);
        }
    }
    process.reset();
}

void KannelBoxes::stopSmsbox()
{
    stopProcess(m_smsbox);
}

void KannelBoxes::stopBearerbox()
{
    stopProcess(m_bearerbox);
}

void KannelBoxes::stop()
{
    stopSmsbox();
    stopBearerbox();
}

bool KannelBoxes::bearerboxRunning() const
{
    return m_bearerbox && m_bearerbox->state() == QProcess::Running;
}

bool KannelBoxes::smsboxRunning() const
{
    return m_smsbox && m_smsbox->state() == QProcess::Running;
}

QString KannelBoxes::sendsmsUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/cgi-bin/sendsms").arg(m_setup.sendsmsPort);
}
