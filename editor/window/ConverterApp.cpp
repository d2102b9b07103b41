/*
 * Starts the program: sets style and colours, then runs the main window modally until it ends. The
 * start without a raster makes one and goes on through the other.
 */
#include "editor/window/ConverterApp.h"

#include "editor/window/ConverterDialog.h"
#include "resources/DialogColours.h"
#include "resources/ProgramStyle.h"

#include <QTimer>

void ConverterApp::prepare()
{
    ProgramStyle::apply();
    DialogColours::apply();
}

int ConverterApp::initInstance(const QString &file)
{
    return initInstance(file, DrawingRaster(DrawingRaster::MainWindowSize));
}

int ConverterApp::initInstance(const QString &file, DrawingRaster raster)
{
    prepare();
    // With empty seams the window makes its own dialog runner, file dialogs and URL opener.
    ConverterDialog window(ConverterDialog::Seams{nullptr, nullptr, nullptr}, std::move(raster));
    // Once the window runs, so that a report about the file appears over it.
    if (!file.isEmpty())
        QTimer::singleShot(0, &window, [&window, file] { window.openFile(file); });
    const int result = window.exec();
    return result == QDialog::Accepted || result == QDialog::Rejected ? 0 : result;
}
