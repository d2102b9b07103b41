// Writes pictures of the main window into the build tree, for a person to look at:
// screenshots/converter_logo.png (a logo drawn by hand) and screenshots/converter_picture.png
// (a picture file open, picture message kind).

#include "editor/window/CommandIds.h"
#include "editor/window/ConverterApp.h"
#include "tests/editor/window/WindowHarness.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QString screenshotPath(const char *name)
{
    const QString dir = QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QLatin1String(name);
}

QImage samplePicture()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(235, 240, 250));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(30, 30, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(80, 60), 45, 45);
    painter.setBrush(QColor(240, 200, 60));
    painter.drawEllipse(QPoint(80, 60), 20, 20);
    painter.fillRect(0, 100, 160, 20, QColor(60, 90, 40));
    return image;
}

} // namespace

TEST(ConverterScreenshotTest, WritesLogoAndPictureViews)
{
    ConverterApp::prepare();
    WindowHarness harness;
    // A hand-drawn "V" and a bar on the logo canvas.
    for (int col = 0; col < 14; ++col) {
        harness.click(WindowHarness::square(col / 2, 20 + col));
        harness.click(WindowHarness::square(col / 2, 47 - col));
    }
    for (int col = 4; col < 68; ++col)
        harness.click(WindowHarness::square(12, col));
    const QImage logo = harness.window().grab().toImage();
    ASSERT_TRUE(logo.save(screenshotPath("converter_logo.png")));

    harness.openThroughDialog(WindowHarness::writeFixture(samplePicture()));
    harness.window().runCommand(CommandId::ImagePicture);
    const QImage picture = harness.window().grab().toImage();
    ASSERT_TRUE(picture.save(screenshotPath("converter_picture.png")));
    EXPECT_EQ(logo.size(), picture.size());
}
