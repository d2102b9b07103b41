#include "editor/window/ConverterApp.h"
#include "editor/window/ConverterDialog.h"
#include "bitmap/BitString.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/RecordingResponder.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Closes the main window through its close box as soon as it runs modally, after letting
// look at it.
void closeWhenShown(const std::function<void(ConverterDialog &)> &look = {})
{
    QTimer::singleShot(10, [look] {
        auto *window = qobject_cast<ConverterDialog *>(QApplication::activeModalWidget());
        if (!window) {
            closeWhenShown(look);
            return;
        }
        if (look)
            look(*window);
        window->close();
    });
}

} // namespace

TEST(ConverterAppTest, RunsTheMainWindowWithTheProgramColoursUntilItIsClosed)
{
    RecordingResponder responder;
    closeWhenShown();
    ConverterApp app;
    EXPECT_EQ(app.initInstance(), 0);
    EXPECT_TRUE(responder.calls().isEmpty()); // nothing drawn: no save prompt
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(62, 124, 132));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST(ConverterAppTest, AFileGivenAtStartIsLoadedIntoTheWindow)
{
    // A picture file whose first row is all on, as the desktop hands it over on a double click.
    QString bits = BitString::header(ImageKind::Picture) + QString(72, QLatin1Char('1'));
    bits += QString(BitString::length(ImageKind::Picture) - bits.size(), QLatin1Char('0'));
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("start")) + QStringLiteral("/first row.vtp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bits.toLatin1());
    file.close();

    RecordingResponder responder;
    ImageKind kind = ImageKind::Logo;
    bool firstRowOn = false;
    closeWhenShown([&](ConverterDialog &window) {
        kind = window.currentKind();
        firstRowOn = window.grid(ImageKind::Picture).isOn(0, 0) && window.grid(ImageKind::Picture).isOn(0, 71)
            && !window.grid(ImageKind::Picture).isOn(1, 0);
    });
    ConverterApp app;
    EXPECT_EQ(app.initInstance(path), 0);
    EXPECT_EQ(kind, ImageKind::Picture);
    EXPECT_TRUE(firstRowOn);
    EXPECT_TRUE(responder.calls().isEmpty());
}

#ifdef Q_OS_LINUX
// The picture decoders are plug-ins; loading them all costs start-up time, and nothing in the
// first frame needs one. The widget style draws what Fusion would take from picture files.
TEST(ConverterAppTest, TheFirstFrameLoadsNoPictureDecoder)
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
