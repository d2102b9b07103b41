// Pictures of the sending dialogs for people to look at, written below the build tree's
// screenshots/ folder: the send dialog with a logo in its preview, the text SMS dialog with
// a message and the picture message text dialog.

#include "bitmap/BitString.h"
#include "bitmap/PixelGrid.h"
#include "messaging/dialogs/PictureTextDlg.h"
#include "messaging/dialogs/SendImageDlg.h"
#include "messaging/dialogs/SendTextDlg.h"
#include "tests/messaging/dialogs/SendDialogHarness.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

bool shoot(QWidget &window, const QString &name)
{
    const QString dir = QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    return window.grab().toImage().save(dir + QLatin1Char('/') + name);
}

// A logo with a frame and a diagonal, so the preview shows something recognisable.
QString sampleLogo()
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
    return BitString::fromGrid(grid);
}

} // namespace

TEST(SendDialogsScreenshotTest, WritesTheSendDialogWithALogoPreview)
{
    SendDialogHarness harness;
    CSendImageDlg dialog(harness.seams());
    dialog.setImage(sampleLogo(), ImageKind::Logo);
    dialog.show();
    ASSERT_NE(dialog.previewControl(), nullptr);
    qobject_cast<QLineEdit *>(dialog.control(CSendMsgDlgBase::RecipientsEdit))
        ->setText(QStringLiteral("447700900001,447700900002"));
    EXPECT_TRUE(shoot(dialog, QStringLiteral("send_logo_dialog.png")));
}

TEST(SendDialogsScreenshotTest, WritesTheTextDialog)
{
    SendDialogHarness harness(QStringLiteral("unconfigured.xml"));
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    qobject_cast<QTextEdit *>(dialog.control(CSendTextDlg::MessageEdit))
        ->setPlainText(QStringLiteral("Meet you at the station at six."));
    EXPECT_TRUE(shoot(dialog, QStringLiteral("send_text_dialog.png")));
}

TEST(SendDialogsScreenshotTest, WritesThePictureTextDialog)
{
    CPictureTextDlg dialog;
    EXPECT_TRUE(shoot(dialog, QStringLiteral("picture_text_dialog.png")));
}
