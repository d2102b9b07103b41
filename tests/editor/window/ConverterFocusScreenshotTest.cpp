// Pictures of the main window for a person to look at, written below the build tree's
// screenshots/ folder: converter_focus.png (a picture open, the focus on the darkness slider
// reached with Tab) and converter_open_prompt.png (the save-changes box that Open Image shows
// over a drawing, drawn over the window).

#include "editor/window/CommandIds.h"
#include "editor/window/ConverterApp.h"
#include "shared/msgbox/MsgBoxResponder.h"
#include "shared/msgbox/MsgBoxWindow.h"
#include "tests/editor/window/WindowHarness.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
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

// Shows each box as the program would, keeps its picture and answers No.
class PicturingResponder : public MsgBoxResponder
{
public:
    PicturingResponder() { install(this); }
    ~PicturingResponder() override { install(nullptr); }

    int respond(const MsgBoxRequest &request, QWidget *owner) override
    {
        CMsgBoxWindow box(request, owner);
        box.show();
        pictures << box.grab().toImage();
        headings << request.heading;
        return 2;
    }

    QList<QImage> pictures;
    QStringList headings;
};

} // namespace

TEST(ConverterFocusScreenshotTest, WritesTheFocusReachedWithTab)
{
    ConverterApp::prepare();
    WindowHarness harness;
    harness.responder.setDefaultAnswer(2);
    harness.openThroughDialog(WindowHarness::writeFixture(WindowHarness::halfBlack(80, 40, 40)));
    KeyboardWalk walk(&harness.window());
    QWidget *slider = harness.window().control(CommandId::FullSlider);
    ASSERT_TRUE(walk.tabOrder().contains(slider));
    slider->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(harness.window().grab().toImage().save(screenshotPath("converter_focus.png")));
}

TEST(ConverterFocusScreenshotTest, WritesThePromptOpenImageShowsOverADrawing)
{
    ConverterApp::prepare();
    WindowHarness harness;
    for (int col = 10; col < 60; ++col)
        harness.click(WindowHarness::square(6, col));
    PicturingResponder boxes; // after the harness's own, so that it answers
    harness.files.queue(QString());
    harness.window().runCommand(CommandId::OpenImage);
    ASSERT_EQ(boxes.headings, QStringList{QStringLiteral("Save Changes...")});

    QImage shot = harness.window().grab().toImage();
    const QImage box = boxes.pictures.first();
    QPainter(&shot).drawImage((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2, box);
    ASSERT_TRUE(shot.save(screenshotPath("converter_open_prompt.png")));
}
