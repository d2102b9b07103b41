#pragma once

#include "editor/window/ConverterDialog.h"
#include "editor/window/EditorSending.h"
#include "tests/support/RecordingDialogRunner.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/ScriptedFileDialogs.h"

#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QString>

#include <memory>

// The real main window with every seam replaced: scripted file dialogs, recorded help pages
// and dialogs, a recording message box responder, and the window's sending linked in rather
// than loaded from the module, so that its message boxes answer through the responder too.
// Mouse helpers act at client pixels.
class WindowHarness
{
public:
    WindowHarness();
    ~WindowHarness();

    ConverterDialog &window() { return *m_window; }
    // The window's sending once it has needed it; null before.
    EditorSending *sending() const { return static_cast<EditorSending *>(m_window->sending()); }
    ScriptedFileDialogs files;
    RecordingUrlOpener urls;
    RecordingDialogRunner dialogs;
    RecordingResponder responder;

    void press(QPoint client);
    // A move with the left button held (held = true) or with no button.
    void moveTo(QPoint client, bool held = true);
    void release(QPoint client);
    void click(QPoint client);

    // The raster colour (0x00BBGGRR) at a client pixel.
    quint32 pixel(QPoint client) const;
    // Client pixel of a cell's canvas square and of its preview pixel.
    static QPoint square(int row, int col) { return {163 + 5 * col, 383 + 5 * row}; }
    static QPoint preview(int row, int col) { return {40 + col, 200 + row}; }

    // Opens a picture through the Open Image dialog.
    void openThroughDialog(const QString &path);

    // Writes image as a BMP in a fresh folder and returns its path.
    static QString writeFixture(const QImage &image, const QString &name = QStringLiteral("fixture.bmp"));
    // The number of lit cells of a grid.
    static int countOn(const PixelGrid &grid);
    // width x height, black left of splitX and white from there on.
    static QImage halfBlack(int width, int height, int splitX);

private:
    void sendMouse(QEvent::Type type, QPoint client, Qt::MouseButton button, Qt::MouseButtons buttons);

    std::unique_ptr<ConverterDialog> m_window;
};
