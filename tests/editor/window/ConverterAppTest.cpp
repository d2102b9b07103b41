#include "editor/window/ConverterApp.h"
#include "editor/window/ConverterDialog.h"
#include "tests/support/RecordingResponder.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Closes the main window through its close box as soon as it runs modally.
void closeWhenShown()
{
    QTimer::singleShot(10, [] {
        auto *window = qobject_cast<ConverterDialog *>(QApplication::activeModalWidget());
        if (!window) {
            closeWhenShown();
            return;
        }
        window->close();
    });
}

} // namespace

TEST(ConverterApp, RunsTheMainWindowWithTheProgramColoursUntilItIsClosed)
{
    RecordingResponder responder;
    closeWhenShown();
    ConverterApp app;
    EXPECT_EQ(app.initInstance(), 0);
    EXPECT_TRUE(responder.calls().isEmpty()); // nothing drawn: no save prompt
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(62, 124, 132));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(Qt::white));
}

#ifdef Q_OS_LINUX
// The picture decoders are plug-ins; loading them all costs start-up time, and nothing in the
// first frame needs one. The widget style draws what Fusion would take from picture files.
TEST(ConverterApp, TheFirstFrameLoadsNoPictureDecoder)
{
    ConverterApp::prepare();
    ConverterDialog window;
    window.show();
    window.grab();
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("/imageformats/"));
}
#endif
