// first_frame_grab threaded|plain OUT.png: starts as the editor does, with its font work, its
// pictures and its raster done on threads beside the main thread (threaded) or all of it on
// the main thread (plain), shows the main window and writes the picture of the window as
// first painted to OUT.png. Exits 0 once written.

#include "bench/FirstPaint.h"
#include "editor/window/ConverterApp.h"
#include "editor/window/ConverterDialog.h"
#include "editor/window/EditorStart.h"

#include <QApplication>
#include <QPixmap>

#include <cstring>
#include <optional>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    std::optional<EditorStart> start;
    if (std::strcmp(argv[1], "threaded") == 0)
        start.emplace();
    QApplication app(argc, argv);
    if (start)
        start->applicationMade();
    ConverterApp::prepare();
    ConverterDialog window(ConverterDialog::Seams{nullptr, nullptr, nullptr},
                           start ? start->takeRaster() : DrawingRaster(DrawingRaster::MainWindowSize));
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    while (!probe.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const bool written = window.grab().save(QString::fromLocal8Bit(argv[2]));
    if (start)
        start->finish();
    return written ? 0 : 1;
}
