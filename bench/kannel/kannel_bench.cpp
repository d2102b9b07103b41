// Operator logos through the Kannel plug-in and a real Kannel (Debian's bearerbox and
// smsbox, with our SMS centre sink), against curl sending the same requests to the same
// smsbox in the same run.
//
//   kannel_bench [COUNT [ROUNDS]]
//
// Each of ROUNDS rounds (6 unless given) sends COUNT messages (1000 unless given) to one
// recipient each both ways, one after the other; the rounds take turns at which goes first,
// so that a machine whose load changes favours neither. A line per round, then the medians:
//   plugin_ms   the send sequence run COUNT times on the installed Plugins.KNL (create the
//               plug-in, read Config.xml, InitProxy, SendSMSMessage, release), until
//               smsbox has taken every message
//   curl_ms     one curl process making the same COUNT POSTs (same headers and body, a
//               connection of their own each, as the plug-in makes them)
//   ratio       plugin_ms / curl_ms, the median of the rounds' ratios, with their range and
//               the target
//   path_msgs_per_s  messages per second from the first send until the centre had all of
//               the plug-in's messages
// Exits 1 when a message is refused or does not arrive, 2 when Kannel or curl is missing.

#include "bitmap/BitString.h"
#include "gateway/SendObserver.h"
#include "gateway/SendSequence.h"
#include "platform/protect/DataProtection.h"
#include "platform/registry/RegistryKey.h"
#include "tools/kannel/KannelBoxes.h"
#include "tools/kannel/KannelSmscSink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("bench-password");
constexpr qint64 kSettledMs = 1100;

class FailureNote : public SendObserver
{
public:
    QString failure;
    void notCreated(HResult, const QString &reason) override { note(QStringLiteral("not created: ") + reason); }
    void memberUnknown(SendStep, HResult) override { note(QStringLiteral("member unknown")); }
    void callFailed(SendStep, HResult) override { note(QStringLiteral("call failed")); }
    void proxyRefused(const QString &reason) override { note(reason); }
    void messageRefused(const QString &reason) override { note(reason); }
    void sent() override {}

private:
    void note(const QString &text)
    {
        if (failure.isEmpty())
            failure = text;
    }
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An installation holding only the Kannel plug-in, registered as this user's installation
// in the sandbox's private configuration folder.
bool makeInstallation(const QString &dir)
{
    QDir().mkpath(dir + QStringLiteral("/Plugins/KNL"));
    if (!QFile::link(QStringLiteral(VANTIRO_STAGE_DIR "/Plugins/KNL/librelport_kannel.so"),
                     dir + QStringLiteral("/Plugins/KNL/librelport_kannel.so")))
        return false;
    const RegistryKey section =
        RegistryKey::createMachineKey(QStringLiteral("SOFTWARE\\Corvisk\\Tamsel\\Vantiro\\2.0\\Application"));
    return section.setString(QStringLiteral("Path"), dir) == RegistryKey::Status::Ok;
}

// Its Config.xml with the account.
bool writeConfig(const QString &dir, const QString &url)
{
    QString stored;
    if (!DataProtection::protect(kPassword, &stored))
        return false;
    const QByteArray config = "<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\"><plugins><KNL><Url>"
                              + url.toUtf8() + "</Url><UserName>" + kUser.toUtf8() + "</UserName><Password>" + stored.toUtf8()
                              + "</Password><From>Vantiro</From></KNL></plugins></CONFIG>\n";
    return writeFile(dir + QStringLiteral("/Config.xml"), config);
}

QString logoBits()
{
    QString bits = BitString::header(ImageKind::Logo);
    for (int i = 0; i < ImageKinds::cellCount(ImageKind::Logo); ++i)
        bits.append(i % 3 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    return bits;
}

bool waitFor(const KannelSmscSink &sink, qsizetype count)
{
    const QDeadlineTimer deadline(120000);
    while (sink.messages().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

// The curl configuration for COUNT POSTs of the request the plug-in makes for the logo.
QByteArray curlConfig(const QString &url, const SmscMessage &logo, const QString &bodyFile, int count)
{
    QByteArray one = "url = \"" + url.toUtf8() + "\"\n";
    for (const QByteArray &header : {QByteArray("X-Kannel-Username: ") + kUser.toUtf8(),
                                     QByteArray("X-Kannel-Password: ") + kPassword.toUtf8(),
                                     QByteArray("X-Kannel-To: 447700900001"), QByteArray("X-Kannel-Coding: 1"),
                                     QByteArray("X-Kannel-From: Vantiro"),
                                     "X-Kannel-UDH: " + logo.udh().toHex().toUpper(),
                                     QByteArray("Content-Type: application/octet-stream"), QByteArray("Connection: close")})
        one += "header = \"" + header + "\"\n";
    one += "data-binary = \"@" + bodyFile.toUtf8() + "\"\noutput = \"/dev/null\"\n";
    QByteArray config;
    for (int i = 0; i < count; ++i)
        config += (i ? "next\n" : "") + one;
    return config;
}

// One round: COUNT sends through the plug-in and COUNT POSTs from curl, each timed.
struct Round {
    double pluginMs = 0;
    double curlMs = 0;
    double pathMs = 0; // from the first send until the centre had all of the plug-in's messages
};

// The send sequence run COUNT times, until smsbox took every message; then the wait until
// the centre had them all.
bool throughPlugin(const SendSequence &sequence, const PluginMessage &message, int count, const KannelSmscSink &sink,
                   Round *round)
{
    const qsizetype before = sink.messages().size();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        FailureNote note;
        if (!sequence.run(message, note)) {
            std::fprintf(stderr, "kannel_bench: send %d failed: %s\n", i + 1, qPrintable(note.failure));
            return false;
        }
    }
    round->pluginMs = timer.nsecsElapsed() / 1e6;
    if (!waitFor(sink, before + count)) {
        std::fprintf(stderr, "kannel_bench: only %lld of %d messages reached the centre\n",
                     static_cast<long long>(sink.messages().size() - before), count);
        return false;
    }
    round->pathMs = timer.nsecsElapsed() / 1e6;
    return true;
}

// One curl process making the COUNT POSTs of its configuration, timed; then the wait until
// the centre had them all.
bool throughCurl(const QString &curl, const QString &configFile, int count, const KannelSmscSink &sink, Round *round)
{
    const qsizetype before = sink.messages().size();
    QProcess client;
    QElapsedTimer timer;
    timer.start();
    client.start(curl, {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-K"), configFile});
    if (!client.waitForFinished(600000) || client.exitCode() != 0) {
        std::fprintf(stderr, "kannel_bench: curl failed: %s\n", client.readAllStandardError().constData());
        return false;
    }
    round->curlMs = timer.nsecsElapsed() / 1e6;
    return waitFor(sink, before + count);
}

double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

double median(const QList<Round> &rounds, double Round::*field)
{
    QList<double> values;
    for (const Round &round : rounds)
        values.append(round.*field);
    return medianOf(values);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const int roundCount = argc > 2 ? QByteArray(argv[2]).toInt() : 6;
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (KannelBoxes::program(QStringLiteral("bearerbox")).isEmpty() || curl.isEmpty() || count < 1 || roundCount < 1) {
        std::fprintf(stderr, "kannel_bench: needs Kannel (kannel) and curl, and a count and rounds of at least 1\n");
        return 2;
    }
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", (scratch.path() + QStringLiteral("/user-config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (scratch.path() + QStringLiteral("/machine-config")).toUtf8());
    QString error;
    KannelSmscSink sink(QStringLiteral("centre"), QStringLiteral("centre-pw"));
    if (!sink.listen(0, &error)) {
        std::fprintf(stderr, "kannel_bench: %s\n", qPrintable(error));
        return 1;
    }
    KannelSetup setup;
    setup.folder = scratch.path();
    setup.adminPassword = QStringLiteral("admin-pw");
    setup.smscUrl = sink.url();
    setup.smscUser = QStringLiteral("centre");
    setup.smscPassword = QStringLiteral("centre-pw");
    setup.sendsmsUsers = {{kUser, kPassword}};
    KannelBoxes boxes(setup);
    const QString install = scratch.path() + QStringLiteral("/installation");
    QElapsedTimer installed;
    installed.start();
    if (!makeInstallation(install) || !boxes.start(&error) || !writeConfig(install, boxes.sendsmsUrl())) {
        std::fprintf(stderr, "kannel_bench: %s\n", qPrintable(error.isEmpty() ? QStringLiteral("no installation") : error));
        return 1;
    }
    // What the registry store and the libraries hold is kept only once they are a second
    // old (a change in the same tick of the file system's clock could hide); an installation
    // is older than that when anyone sends.
    QThread::msleep(quint64(qMax<qint64>(0, kSettledMs - installed.elapsed())));

    PluginMessage message;
    message.setRecipients(QStringLiteral("447700900001"));
    message.msgType = PluginMessage::kLogo;
    message.data = logoBits();
    message.countryCode = QStringLiteral("234");
    message.networkCode = QStringLiteral("15");
    message.sender = QStringLiteral("Vantiro");
    const SendSequence sequence(QStringLiteral("KNL"), install);

    // The first round goes through the plug-in first: curl posts the octets it delivered.
    QList<Round> rounds;
    const QString bodyFile = scratch.path() + QStringLiteral("/logo.bin");
    const QString configFile = scratch.path() + QStringLiteral("/curl.cfg");
    for (int r = 0; r < roundCount; ++r) {
        Round round;
        const bool pluginFirst = r % 2 == 0;
        if (pluginFirst && !throughPlugin(sequence, message, count, sink, &round))
            return 1;
        if (r == 0) {
            const SmscMessage logo = sink.messages().first();
            if (!writeFile(bodyFile, logo.text())
                || !writeFile(configFile, curlConfig(boxes.sendsmsUrl(), logo, bodyFile, count)))
                return 1;
        }
        if (!throughCurl(curl, configFile, count, sink, &round) || (!pluginFirst && !throughPlugin(sequence, message, count, sink, &round)))
            return 1;
        std::printf("round %d (%s first): plugin_ms %.2f curl_ms %.2f ratio %.2f path_msgs_per_s %.1f\n", r + 1,
                    pluginFirst ? "plug-in" : "curl", round.pluginMs, round.curlMs, round.pluginMs / round.curlMs,
                    count / (round.pathMs / 1000));
        rounds.append(round);
    }
    QList<double> ratios;
    for (const Round &round : std::as_const(rounds))
        ratios.append(round.pluginMs / round.curlMs);
    std::printf("plugin_ms %.2f\ncurl_ms %.2f\nratio %.2f (rounds %.2f to %.2f; target: at most 1.5)\npath_msgs_per_s %.1f\n",
                median(rounds, &Round::pluginMs), median(rounds, &Round::curlMs), medianOf(ratios),
                *std::min_element(ratios.cbegin(), ratios.cend()), *std::max_element(ratios.cbegin(), ratios.cend()),
                count / (median(rounds, &Round::pathMs) / 1000));
    return 0;
}
