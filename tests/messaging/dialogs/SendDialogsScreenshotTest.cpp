// Pictures of the sending dialogs for people to look at, written below the build tree's
// screenshots/ folder: the send dialog with a logo in its preview (also after a picture),
// the text SMS dialog with a message and the picture message text dialog.

#include "bitmap/BitString.h"
#include "bitmap/PixelGrid.h"
#include "messaging/dialogs/PictureTextDlg.h"
#include "messaging/dialogs/SendImageDlg.h"
#include "messaging/dialogs/SendTextDlg.h"
#include "preview/VueltraCtrl.h"
#include "resources/DialogColours.h"
#include "resources/colours/ProgramColours.h"
#include "resources/ProgramStyle.h"
#include "tests/messaging/dialogs/SendDialogHarness.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// The program's style and colours, as the editor gives them to the dialogs; before a dialog
// is first shown.
void programLook()
{
    ProgramStyle::apply();
    DialogColours::apply();
}

// Shows the window in the program's look, writes its picture and returns the picture (null
// when it never showed).
QImage shoot(QWidget &window, const QString &name)
{
    programLook();
    const QString dir = QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), DialogColours::fromColourRef(ProgramColours::kBackground)) << name.toStdString();
    EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name));
    return shot;
}

// The pixels within area no further than tolerance from colour in any channel.
int pixelsNear(const QImage &image, const QRect &area, const QColor &colour, int tolerance)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += qAbs(pixel.red() - colour.red()) <= tolerance && qAbs(pixel.green() - colour.green()) <= tolerance
                     && qAbs(pixel.blue() - colour.blue()) <= tolerance;
        }
    }
    return count;
}

// The text box shows its text: mostly its base colour, with strokes of its text colour.
void expectTextShown(const QImage &shot, const QWidget &dialog, const QWidget &box)
{
    const QRect area(box.mapTo(&dialog, QPoint(0, 0)), box.size());
    const QPalette colours = box.palette();
    EXPECT_GT(pixelsNear(shot, area, colours.color(QPalette::Base), 0), area.width() * area.height() / 2);
    EXPECT_GT(pixelsNear(shot, area, colours.color(QPalette::Text), 40), 30);
}

// A logo with a frame and a diagonal, so the preview shows something recognisable.
PixelGrid sampleLogo()
{
    PixelGrid grid(ImageKind::Logo);
    for (int col = 0; col < ImageKinds::kWidth; ++col) {
        grid.set(0, col, PixelGrid::On);
        grid.set(13, col, PixelGrid::On);
    }
    for (int row = 0; row < 14; ++row) {
        grid.set(row, 0, PixelGrid::On);
        grid.set(row, 71, PixelGrid::On);
        grid.set(row, 10 + 4 * row, PixelGrid::On);
    }
    return grid;
}

} // namespace

TEST(SendDialogsScreenshotTest, WritesTheSendDialogWithALogoPreview)
{
    SendDialogHarness harness;
    CSendImageDlg dialog(harness.seams());
    const PixelGrid logo = sampleLogo();
    dialog.setImage(BitString::fromGrid(logo), ImageKind::Logo);
    dialog.show();
    const QWidget *preview = dialog.previewControl();
    ASSERT_NE(preview, nullptr);
    qobject_cast<QLineEdit *>(dialog.control(CSendMsgDlgBase::RecipientsEdit))
        ->setText(QStringLiteral("447700900001,447700900002"));
    const QImage shot = shoot(dialog, QStringLiteral("send_logo_dialog.png"));
    ASSERT_FALSE(shot.isNull());
    // The preview shows the logo one pixel a cell from its top-left corner.
    for (int row = 0; row < logo.height(); ++row)
        for (int col = 0; col < logo.width(); ++col)
            ASSERT_EQ(shot.pixel(preview->mapTo(&dialog, QPoint(col, row))),
                      logo.isOn(row, col) ? CVueltraCtrl::kOn : CVueltraCtrl::kBackground)
                << "row " << row << ", column " << col;
}

// The dialog is kept for every send: a logo shown after a picture leaves nothing of it.
TEST(SendDialogsScreenshotTest, WritesTheSendDialogWithALogoAfterAPicture)
{
    programLook();
    SendDialogHarness harness;
    CSendImageDlg dialog(harness.seams());
    PixelGrid picture(ImageKind::Picture);
    for (int row = 0; row < 28; ++row)
        for (int col = 0; col < ImageKinds::kWidth; col += 2)
            picture.set(row, col, PixelGrid::On);
    dialog.setImage(BitString::fromGrid(picture), ImageKind::Picture);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab();
    dialog.hide();
    dialog.setImage(BitString::fromGrid(sampleLogo()), ImageKind::Logo);
    EXPECT_FALSE(shoot(dialog, QStringLiteral("send_logo_after_picture.png")).isNull());
}

TEST(SendDialogsScreenshotTest, WritesTheTextDialog)
{
    SendDialogHarness harness(QStringLiteral("unconfigured.xml"));
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    QWidget *message = dialog.control(CSendTextDlg::MessageEdit);
    qobject_cast<QTextEdit *>(message)->setPlainText(QStringLiteral("Meet you at the station at six."));
    const QImage shot = shoot(dialog, QStringLiteral("send_text_dialog.png"));
    ASSERT_FALSE(shot.isNull());
    expectTextShown(shot, dialog, *message);
}

TEST(SendDialogsScreenshotTest, WritesThePictureTextDialog)
{
    CPictureTextDlg dialog;
    const QImage shot = shoot(dialog, QStringLiteral("picture_text_dialog.png"));
    ASSERT_FALSE(shot.isNull());
    expectTextShown(shot, dialog, *dialog.control(CPictureTextDlg::TextEdit));
}

// The README's pictures are copied from these tests (scripts/screenshots.sh): each shows the
// program's teal, not the grey of a dialog without the program's colours.
TEST(SendDialogsScreenshotTest, TheReadmesPicturesShowTheProgramsColours)
{
    for (const char *name : {"main_window.png", "send_dialog.png", "wizard.png"}) {
        const QImage shot(QStringLiteral(VANTIRO_SOURCE_DIR "/docs/screenshots/") + QLatin1String(name));
        ASSERT_FALSE(shot.isNull()) << name;
        EXPECT_EQ(shot.pixelColor(2, 2), DialogColours::fromColourRef(ProgramColours::kBackground)) << name;
    }
}
