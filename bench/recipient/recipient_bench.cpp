// Prints how long the recipient dialog takes to open (construction, reading gsm.xml,
// filling the lists, showing, first paint) with the generated gsm.xml of the build, next
// to the same figure with a one-country file, in one run:
//   open_full_ms <median with the generated file>
//   open_one_country_ms <median with one country>
//   ratio <full / one country> (target <= 1.5)
//   first_open_full_ms <the first opening with the generated file, which parses it>
// The registry entry that locates the installation lives in a private configuration
// directory for the run, so the user's own settings are not touched.

#include "messaging/dialogs/AskLogoReqDlg.h"
#include "bench/FirstPaint.h"
#include "platform/registry/RegistryKey.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 41;
constexpr double kTargetRatio = 1.5;

const char kOneCountry[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<GSM>
  <CountryList number="1">
    <Country cname="United Kingdom" code="GB" opcount="3">
      <Operator oname="EE" code="234 30"/>
      <Operator oname="O2" code="234 10"/>
      <Operator oname="Vodafone" code="234 15"/>
    </Country>
  </CountryList>
</GSM>
)";

void publish(const QString &installDir)
{
    RegistryKey::createMachineKey(QStringLiteral("SOFTWARE\\Corvisk\\Tamsel\\Vantiro\\2.0\\Application"))
        .setString(QStringLiteral("Path"), installDir);
}

// Milliseconds from constructing the dialog over installDir to its first paint.
double openOnce(const QString &installDir)
{
    publish(installDir);
    QElapsedTimer timer;
    timer.start();
    AskLogoReqDlg dialog;
    dialog.setRecipients(QStringLiteral("447700900123"));
    FirstPaint probe;
    dialog.installEventFilter(&probe);
    dialog.show();
    while (!probe.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 1;
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(sandbox.filePath(QStringLiteral("machine"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(sandbox.filePath(QStringLiteral("user"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString full = sandbox.filePath(QStringLiteral("full"));
    const QString one = sandbox.filePath(QStringLiteral("one"));
    QDir().mkpath(full);
    QDir().mkpath(one);
    if (!QFile::copy(QStringLiteral(VANTIRO_STAGE_DIR "/gsm.xml"), full + QStringLiteral("/gsm.xml")) ||
        !writeFile(one + QStringLiteral("/gsm.xml"), kOneCountry)) {
        std::fprintf(stderr, "recipient_bench: cannot prepare the gsm.xml files\n");
        return 1;
    }

    openOnce(one); // warm-up: fonts, style and artwork
    const double firstFullMs = openOnce(full);
    std::vector<double> fullRuns;
    std::vector<double> oneRuns;
    for (int i = 0; i < kRuns; ++i) { // interleaved, so drift affects both alike
        fullRuns.push_back(openOnce(full));
        oneRuns.push_back(openOnce(one));
    }
    const double fullMs = median(fullRuns);
    const double oneMs = median(oneRuns);
    std::printf("open_full_ms %.3f\nopen_one_country_ms %.3f\nratio %.2f (target <= %.1f)\nfirst_open_full_ms %.3f\n",
                fullMs, oneMs, fullMs / oneMs, kTargetRatio, firstFullMs);
    return 0;
}
