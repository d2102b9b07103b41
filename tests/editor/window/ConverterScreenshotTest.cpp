// Writes pictures of the main window into the build tree, for a person to look at:
// screenshots/converter_logo.png (a logo drawn by hand) and screenshots/converter_picture.png
// (a picture file open, picture message kind).

#include "editor/window/ClientArea.h"
#include "editor/window/CommandIds.h"
#include "editor/window/ConverterApp.h"
#include "tests/editor/window/WindowHarness.h"

#include <QDir>
#include <QPainter>
#include <QSet>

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

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// The colour a picture of the whole window shows at a pixel of its client area.
QRgb shownAt(WindowHarness &harness, const QImage &shot, QPoint client)
{
    return shot.pixel(harness.window().clientArea()->mapTo(&harness.window(), client));
}

} // namespace

TEST(ConverterScreenshotTest, WritesLogoAndPictureViews)
{
    ConverterApp::prepare();
    WindowHarness harness;
    // A hand-drawn "V" and a bar on the logo canvas.
    QSet<std::pair<int, int>> drawn;
    for (int col = 0; col < 14; ++col)
        drawn << std::pair(col / 2, 20 + col) << std::pair(col / 2, 47 - col);
    for (int col = 4; col < 68; ++col)
        drawn << std::pair(12, col);
    for (const auto &[row, col] : drawn)
        harness.click(WindowHarness::square(row, col));
    const QImage logo = harness.window().grab().toImage();
    ASSERT_TRUE(logo.save(screenshotPath("converter_logo.png")));
    // The canvas and the actual-size preview show the drawn cells black and the others
    // white, on a canvas of 14 rows.
    for (int row = 0; row < 14; ++row) {
        for (int col = 0; col < 72; ++col) {
            const QRgb expected = drawn.contains(std::pair(row, col)) ? kBlack : kWhite;
            ASSERT_EQ(shownAt(harness, logo, WindowHarness::square(row, col)), expected) << row << "," << col;
            ASSERT_EQ(shownAt(harness, logo, WindowHarness::preview(row, col)) == kBlack, expected == kBlack)
                << row << "," << col;
        }
    }
    const QRgb background = harness.window().palette().color(QPalette::Window).rgb();
    EXPECT_EQ(shownAt(harness, logo, WindowHarness::square(14, 30)), background);

    // The hand-drawn logo is not kept: "No" to saving the changes.
    harness.responder.setAnswers({2});
    harness.openThroughDialog(WindowHarness::writeFixture(samplePicture()));
    ASSERT_EQ(harness.responder.calls().size(), 1);
    harness.window().runCommand(CommandId::ImagePicture);
    const QImage picture = harness.window().grab().toImage();
    ASSERT_TRUE(picture.save(screenshotPath("converter_picture.png")));
    EXPECT_EQ(logo.size(), picture.size());
    // The picture's 28 rows: the dark ground along its bottom is black in the last one,
    // the pale sky white in the first.
    for (int col = 0; col < 72; ++col) {
        EXPECT_EQ(shownAt(harness, picture, WindowHarness::square(27, col)), kBlack) << col;
        EXPECT_EQ(shownAt(harness, picture, WindowHarness::square(0, col)), kWhite) << col;
    }
}
