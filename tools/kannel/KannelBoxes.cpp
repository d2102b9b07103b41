/*
 * Runs bearerbox and smsbox as child processes on loopback ports and reports ready only once they
 * work together. A start picks ports, writes the configuration with them, launches each box and
 * polls it over HTTP, then waits for bearerbox's status page to list the smsbox. The chosen ports
 * live in m_setup, which the configuration, the probes and the send URL all read, so they must be
 * settled before any of these is used. Failures carry the tail of the box's log where there is
 * one.
 */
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
#include <QUrl>

#include <vector>

namespace {

// How long a box may take to answer on its port, and to end once asked to.
constexpr int kStartMs = 15000;
constexpr int kStopMs = 5000;

constexpr int kConnectionSettleMs = 100;
constexpr int kStartAttempts = 3;

// NoAnswer means keep polling, Ours means the box is up, and Other means the port belongs to
// someone else and waiting is pointless.
enum class Probe { NoAnswer, Ours, Other };

// The body of a GET of `target`, empty when there is no answer.
QByteArray statusPage(quint16 port, const QByteArray &target)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(200))
        return QByteArray();
    socket.write("GET " + target + " HTTP/1.0\r\n\r\n");
    QByteArray reply;
    // Reads until the peer closes the connection or stays silent for a second; a page may arrive
    // in several pieces.
    while (socket.waitForReadyRead(1000))
        reply += socket.readAll();
    return reply.mid(reply.indexOf("\r\n\r\n") + 4);
}

// A GET of `target`: ours when the answer is anything but a refusal of our credentials.
Probe probe(quint16 port, const QByteArray &target)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(200))
        return Probe::NoAnswer;
    socket.write("GET " + target + " HTTP/1.0\r\n\r\n");
    QByteArray reply;
    // The status line is enough to decide, so reading stops at the first line end.
    while (!reply.contains("\r\n") && socket.waitForReadyRead(1000))
        reply += socket.readAll();
    const QByteArray status = reply.left(reply.indexOf("\r\n"));
    // A reply without a complete first line leaves this empty too and counts as no answer yet, so
    // the caller tries again.
    if (status.isEmpty())
        return Probe::NoAnswer;
    return status.contains(" 403") || status.contains(" 401") ? Probe::Other : Probe::Ours;
}

// Keeps a password from breaking the query string: "a&b" becomes "a%26b" instead of starting a new
// parameter.
QByteArray encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

} // namespace

KannelBoxes::KannelBoxes(KannelSetup setup)
    : m_setup(std::move(setup)), m_configPath(m_setup.folder + QStringLiteral("/kannel.conf"))
{
}

// Asks the boxes to end before the QProcess members are destroyed, since destroying a running
// QProcess kills it outright.
KannelBoxes::~KannelBoxes()
{
    stop();
}

QList<quint16> KannelBoxes::freePorts(int count)
{
    // Every server stays open until the function returns, so the system cannot hand out the same
    // port twice. Returning closes them all and frees the ports for Kannel.
    std::vector<std::unique_ptr<QTcpServer>> held;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        held.push_back(std::make_unique<QTcpServer>());
        held.back()->listen(QHostAddress::LocalHost, 0);
        ports.append(held.back()->serverPort());
    }
    return ports;
}

QString KannelBoxes::program(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    // The sbin folders are often not on an ordinary user's PATH, so they are searched as well.
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")})
                            : onPath;
}

bool KannelBoxes::start(QString *error)
{
    // Keeps the zeros of the original request. m_setup is overwritten below, and without this copy
    // a second attempt would take the first attempt's ports for fixed ones.
    const KannelSetup asked = m_setup;
    // A port found free can be taken by another program before Kannel binds it: such a
    // start fails, and the next one gets other ports. Ports the setup names are kept.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        const QList<quint16> ports = freePorts(4);
        m_setup.adminPort = asked.adminPort ? asked.adminPort : ports[0];
        m_setup.smsboxPort = asked.smsboxPort ? asked.smsboxPort : ports[1];
        m_setup.sendsmsPort = asked.sendsmsPort ? asked.sendsmsPort : ports[2];
        m_setup.smscPort = asked.smscPort ? asked.smscPort : ports[3];
        if (startOnce(error))
            return true;
    }
    return false;
}

bool KannelBoxes::startOnce(QString *error)
{
    // Built anew for each attempt, because the ports are part of the text.
    const QByteArray config = KannelConfig::text(m_setup, error);
    if (config.isEmpty())
        return false;
    QFile file(m_configPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(config) != config.size() || !file.flush()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(m_configPath, file.errorString());
        return false;
    }
    // The file holds the passwords in plain text, so access is narrowed to the owner before either
    // box starts.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.close();
    // The probes carry this setup's own credentials, so that a different Kannel on the port gives
    // itself away by refusing them.
    const QByteArray status = "/status.txt?password=" + encoded(m_setup.adminPassword);
    QByteArray sendsms = "/cgi-bin/sendsms";
    // Only the first user's credentials are sent, with no recipient or text. An error reply about
    // those still counts as ours, as only 401 and 403 do not.
    if (!m_setup.sendsmsUsers.isEmpty())
        sendsms += "?username=" + encoded(m_setup.sendsmsUsers[0].first) + "&password="
                   + encoded(m_setup.sendsmsUsers[0].second);
    // The order matters: smsbox connects to bearerbox, so bearerbox must answer first. The &&
    // chain stops at the first failure, leaving its reason in error.
    return startBox(m_bearerbox, QStringLiteral("bearerbox"), m_setup.adminPort, status, error)
           && startBox(m_smsbox, QStringLiteral("smsbox"), m_setup.sendsmsPort, sendsms, error)
           && waitForSmsboxConnection(status, error);
}

// smsbox opens its sendsms port before its connection to bearerbox is in place, and a
// message taken in between makes it panic: the boxes are ready once bearerbox lists the
// smsbox among its connections.
bool KannelBoxes::waitForSmsboxConnection(const QByteArray &statusTarget, QString *error)
{
    const QDeadlineTimer deadline(kStartMs);
    while (!statusPage(m_setup.adminPort, statusTarget).contains("smsbox:")) {
        // An smsbox that has ended can never be listed, so the wait stops at once rather than
        // running out the 15 seconds.
        if (!smsboxRunning() || deadline.hasExpired()) {
            *error = QStringLiteral("smsbox did not connect to bearerbox%1").arg(logTail(QStringLiteral("smsbox")));
            // Both boxes are ended here, since bearerbox alone is of no use to the caller.
            stop();
            return false;
        }
        QThread::msleep(20);
    }
    // The listing comes as bearerbox accepts the connection; smsbox takes it into use a
    // moment later.
    QThread::msleep(kConnectionSettleMs);
    return true;
}

bool KannelBoxes::startBox(std::unique_ptr<QProcess> &process, const QString &name, quint16 port,
                           const QByteArray &probeTarget, QString *error)
{
    const QString path = program(name);
    if (path.isEmpty()) {
        *error = QStringLiteral("%1 is not installed (Debian package kannel)").arg(name);
        return false;
    }
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Output goes to a file, such as smsbox.out, apart from the .log file that the box writes
    // itself and logTail() reads.
    process->setStandardOutputFile(m_setup.folder + QLatin1Char('/') + name + QStringLiteral(".out"));
    process->start(path, {m_configPath});
    if (!process->waitForStarted()) {
        *error = QStringLiteral("Cannot start %1: %2").arg(path, process->errorString());
        return false;
    }
    const QDeadlineTimer deadline(kStartMs);
    // The probe comes first in each round, so a box that answers is accepted without looking at
    // the deadline. One probe can itself wait over a second, so the limit may be overrun by about
    // that much.
    for (Probe seen = probe(port, probeTarget); seen != Probe::Ours; seen = probe(port, probeTarget)) {
        if (seen == Probe::Other) {
            *error = QStringLiteral("another program answers on 127.0.0.1:%1 in place of %2").arg(port).arg(name);
            stopProcess(process);
            return false;
        }
        // Covers a box that ended early, for example because it could not bind its port, as well
        // as one that runs but stays silent.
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
    // An unreadable or absent log adds nothing, so callers can append the result to their message
    // without a check.
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    // A box that panicked says why in the lines before its backtrace.
    qsizetype last = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("PANIC:")) {
            last = qMin(lines.size(), i + 1);
            break;
        }
    }
    return QStringLiteral(": ") + QString::fromUtf8(lines.mid(qMax<qsizetype>(0, last - 6), last).join(" | "));
}

void KannelBoxes::stopProcess(std::unique_ptr<QProcess> &process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        // A polite request first; a box still running after kStopMs is killed, so a stubborn one
        // can take up to twice that time.
        process->terminate();
        if (!process->waitForFinished(kStopMs)) {
            process->kill();
            process->waitForFinished(kStopMs);
        }
    }
    // Leaves the pointer null, which makes a repeated stop do nothing and the running checks
    // return false.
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
    // The reverse of the start order, so smsbox does not outlive the bearerbox it is connected to.
    stopSmsbox();
    stopBearerbox();
}

bool KannelBoxes::bearerboxRunning() const
{
    // The pointer is null before the first start and after a stop, so it is tested first.
    return m_bearerbox && m_bearerbox->state() == QProcess::Running;
}

bool KannelBoxes::smsboxRunning() const
{
    return m_smsbox && m_smsbox->state() == QProcess::Running;
}

qint64 KannelBoxes::smsboxPid() const
{
    return smsboxRunning() ? m_smsbox->processId() : 0;
}

QString KannelBoxes::logTails() const
{
    // logTail() brings its own ": ", giving "bearerbox: line | line"; a box without a log shows
    // just its name.
    return QStringLiteral("bearerbox") + logTail(QStringLiteral("bearerbox")) + QStringLiteral("\nsmsbox")
           + logTail(QStringLiteral("smsbox"));
}

QString KannelBoxes::sendsmsUrl() const
{
    // Where the setup left this port 0, the URL is usable only after start() has chosen one.
    return QStringLiteral("http://127.0.0.1:%1/cgi-bin/sendsms").arg(m_setup.sendsmsPort);
}
