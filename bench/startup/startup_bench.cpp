// Prints how long the main program takes from process start to the main window's first
// painted frame, next to the same figure for a minimal Qt Widgets window:
//   first_frame_ms <main window>
//   minimal_first_frame_ms <plain window>
//   ratio <main / minimal>
// Each figure is the median over several fresh processes (the benchmark starts itself with
// "--window main" or "--window minimal"), so both include starting the application.

#include "editor/window/ConverterApp.h"
#include "editor/window/ConverterDialog.h"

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
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 21;

// Notices the first paint a widget receives.
class FirstPaint : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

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

// One child run: start of main() to the first paint of the chosen window, in ms.
int runWindow(int argc, char **argv, bool main)
{
    const auto start = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    if (main)
        ConverterApp::prepare();
    std::unique_ptr<QWidget> window = main ? std::make_unique<ConverterDialog>() : minimalWindow();
    FirstPaint probe;
    window->installEventFilter(&probe);
    window->show();
    while (!probe.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", elapsed.count());
    return 0;
}

double medianMs(const char *self, const char *which)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QProcess child;
        child.start(QString::fromLocal8Bit(self), {QStringLiteral("--window"), QString::fromLatin1(which)});
        child.waitForFinished(-1);
        runs.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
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
    const double minimal = medianMs(argv[0], "minimal");
    const double converter = medianMs(argv[0], "main");
    std::printf("first_frame_ms %.2f\nminimal_first_frame_ms %.2f\nratio %.2f\n", converter, minimal,
                converter / minimal);
    return 0;
}
