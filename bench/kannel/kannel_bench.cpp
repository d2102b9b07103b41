// Operator logos through the Kannel plug-in and a real Kannel (Debian's bearerbox and
// smsbox, with our SMS centre sink), against curl sending the same requests to the same
// smsbox in the same run.
//
//   kannel_bench [COUNT]
//
// Rows, each COUNT messages to one recipient each:
//   plugin_ms   the send sequence run COUNT times on the installed Plugins.KNL (create the
//               plug-in, read Config.xml, InitProxy, SendSMSMessage, release), until
//               smsbox has taken every message
//   curl_ms     one curl process making the same COUNT POSTs (same headers and body, a
//               connection of their own each, as the plug-in makes them)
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (KannelBoxes::program(QStringLiteral("bearerbox")).isEmpty() || curl.isEmpty() || count < 1) {
        std::fprintf(stderr, "kannel_bench: needs Kannel (kannel) and curl, and a count of at least 1\n");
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

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        FailureNote note;
        if (!sequence.run(message, note)) {
            std::fprintf(stderr, "kannel_bench: send %d failed: %s\n", i + 1, qPrintable(note.failure));
            return 1;
        }
    }
    const double pluginMs = timer.nsecsElapsed() / 1e6;
    if (!waitFor(sink, count)) {
        std::fprintf(stderr, "kannel_bench: only %lld of %d messages reached the centre\n",
                     static_cast<long long>(sink.messages().size()), count);
        return 1;
    }
    const double pathMs = timer.nsecsElapsed() / 1e6;

    const SmscMessage logo = sink.messages().first();
    const QString bodyFile = scratch.path() + QStringLiteral("/logo.bin");
    const QString configFile = scratch.path() + QStringLiteral("/curl.cfg");
    if (!writeFile(bodyFile, logo.text()) || !writeFile(configFile, curlConfig(boxes.sendsmsUrl(), logo, bodyFile, count)))
        return 1;
    QProcess client;
    timer.restart();
    client.start(curl, {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-K"), configFile});
    if (!client.waitForFinished(600000) || client.exitCode() != 0) {
        std::fprintf(stderr, "kannel_bench: curl failed: %s\n", client.readAllStandardError().constData());
        return 1;
    }
    const double curlMs = timer.nsecsElapsed() / 1e6;
    if (!waitFor(sink, 2 * qsizetype(count)))
        return 1;

    std::printf("plugin_ms %.2f\ncurl_ms %.2f\npath_msgs_per_s %.1f\n", pluginMs, curlMs, count / (pathMs / 1000));
    return 0;
}
