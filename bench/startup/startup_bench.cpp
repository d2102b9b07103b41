// Prints how long the main program takes from process start to the main window's first
// painted frame, next to the same figure for a minimal Qt Widgets window:
//   first_frame_ms <main window>
//   minimal_first_frame_ms <plain window>
//   ratio <main / minimal>
// followed by where the main window's time goes, phase by phase (application object, style
// and colours, constructor, show, first paint), as "phase_<name>_ms <median>".
// Each figure is the median over several fresh processes (the benchmark starts itself with
// "--window main" or "--window minimal"), so both include starting the application.

#include "editor/window/ConverterApp.h"
#include "editor/window/ConverterDialog.h"
#include "editor/window/EditorStart.h"
#include "bench/FirstPaint.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRuns = 21;

// The same kind of window as the main one, a dialog, with text in a label and a button, so
// the baseline pays for fonts and the platform as well.
std::unique_ptr<QWidget> minimalWindow()
{
    auto window = std::make_unique<QDialog>();
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(new QLabel(QStringLiteral("Vantiro")));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    window->resize(680, 570);
    return window;
}

const char *const kPhases[] = {"application", "prepare", "construct", "show", "paint"};
constexpr int kPhaseCount = int(std::size(kPhases));

// Milliseconds since the previous call (the first call: since start).
class PhaseClock
{
public:
    explicit PhaseClock(std::chrono::steady_clock::time_point start) : m_last(start) {}
    double lap()
    {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::duration<double, std::milli> elapsed = now - m_last;
        m_last = now;
        return elapsed.count();
    }

private:
    std::chrono::steady_clock::time_point m_last;
};

// One child run: start of main() to the first paint of the chosen window. Prints the total
// and then each phase, in ms, on one line.
int runWindow(int argc, char **argv, bool main)
{
    PhaseClock clock(std::chrono::steady_clock::now());
    double phases[kPhaseCount] = {};
    // The main program does its font work and decodes its pictures beside the application's
    // start, as main() does.
    std::optional<EditorStart> start;
    if (main)
        start.emplace();
    QApplication app(argc, argv);
    if (start)
        start->applicationMade();
    phases[0] = clock.lap();
    if (main)
        ConverterApp::prepare();
    phases[1] = clock.lap();
    std::unique_ptr<QWidget> window = main ? std::make_unique<ConverterDialog>(ConverterDialog::Seams{nullptr, nullptr, nullptr},
                                                                               start->takeRaster())
                                           : minimalWindow();
    phases[2] = clock.lap();
    FirstPaint probe;
    window->installEventFilter(&probe);
    window->show();
    phases[3] = clock.lap();
    while (!probe.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    phases[4] = clock.lap();
    double total = 0;
    for (double phase : phases)
        total += phase;
    if (start)
        start->finish();
    std::printf("%.3f", total);
    for (double phase : phases)
        std::printf(" %.3f", phase);
    std::printf("\n");
    return 0;
}

// Column by column medians of the children's lines: the total first, then the phases.
std::vector<double> medianMs(const char *self, const char *which)
{
    std::vector<std::vector<double>> columns(kPhaseCount + 1);
    for (int i = 0; i < kRuns; ++i) {
        QProcess child;
        child.start(QString::fromLocal8Bit(self), {QStringLiteral("--window"), QString::fromLatin1(which)});
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        for (int column = 0; column < int(columns.size()); ++column)
            columns[column].push_back(column < fields.size() ? fields[column].toDouble() : 0.0);
    }
    std::vector<double> medians;
    for (std::vector<double> &runs : columns) {
        std::sort(runs.begin(), runs.end());
        medians.push_back(runs[runs.size() / 2]);
    }
    return medians;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--window") == 0)
        return runWindow(argc, argv, std::strcmp(argv[2], "main") == 0);
    QCoreApplication app(argc, argv);
    medianMs(argv[0], "minimal"); // warm-up: libraries and fonts into the page cache
    const std::vector<double> minimal = medianMs(argv[0], "minimal");
    const std::vector<double> converter = medianMs(argv[0], "main");
    std::printf("first_frame_ms %.2f\nminimal_first_frame_ms %.2f\nratio %.2f\n", converter[0], minimal[0],
                converter[0] / minimal[0]);
    for (int phase = 0; phase < kPhaseCount; ++phase)
        std::printf("phase_%s_ms %.2f (minimal %.2f)\n", kPhases[phase], converter[phase + 1], minimal[phase + 1]);
    return 0;
}
