// Pictures of the message box for people to look at: one PNG per buttons code and per
// picture code, written below the build tree's screenshots/ folder.

#include "shared/msgbox/MsgBoxWindow.h"

#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "widgets/PictureButton.h"

#include <QDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

QString screenshotDir()
{
    const QString dir = QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir;
}

constexpr QRgb kYellow = 0xFFFFFF00;

// Shows the box, writes its picture and hands both to check.
void shoot(const MsgBoxRequest &request, const QString &name,
           const std::function<void(const CMsgBoxWindow &, const QImage &)> &check)
{
    CMsgBoxWindow window(request);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(screenshotDir() + QLatin1Char('/') + name));
    check(window, shot);
}

// The pixels within area that are white or nearly so, as the edges of small white text are.
int whitePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel))) >= 200;
        }
    }
    return count;
}

// Where a control of the box stands in its picture.
QRect placeOf(const CMsgBoxWindow &window, int id)
{
    return window.controls().widget(id)->geometry();
}

} // namespace

TEST(MsgBoxScreenshotTest, WritesOneBoxPerButtonsCode)
{
    const std::tuple<int, int, QString, QString> boxes[] = {
        {150, 100, QStringLiteral("Message Sent"),
         QStringLiteral("The message has been sent successfully to the intended recipient(s)")},
        {151, 104, QStringLiteral("Unsaved Picture"), QStringLiteral("Discard the changes and go on?")},
        {152, 103, QStringLiteral("Save Changes..."),
         QStringLiteral("Do you want to save changes in your Logo/Picutre Message")},
        {153, 101, QStringLiteral("Sending Failed"),
         QStringLiteral("The gateway could not be reached.\nCheck the connection and the proxy "
                        "settings, then try again.\n(Error # CSMT:R:IP)")},
    };
    for (const auto &[buttons, picture, heading, message] : boxes) {
        const MsgBoxRequest request{QStringLiteral("Vantiro Send Message Manager"), heading, message,
                                    buttons, picture, MsgBoxLayout::Program};
        SCOPED_TRACE(buttons);
        shoot(request, QStringLiteral("msgbox_buttons_%1.png").arg(buttons),
              [buttons](const CMsgBoxWindow &window, const QImage &shot) {
                  // The heading, the message and the caption of every button the code shows
                  // are white; a box of one button shows none at the second one's place.
                  EXPECT_GT(whitePixels(shot, placeOf(window, CMsgBoxWindow::kHeadingId)), 20);
                  EXPECT_GT(whitePixels(shot, placeOf(window, CMsgBoxWindow::kMessageId)), 20);
                  const int inset = CPictureButton::kFocusInset + 1;
                  const QRect first = placeOf(window, CMsgBoxWindow::kFirstButtonId).adjusted(inset, inset, -inset, -inset);
                  EXPECT_GT(whitePixels(shot, first), 10);
                  const QRect second = placeOf(window, CMsgBoxWindow::kSecondButtonId);
                  const bool single = buttons == MsgBoxButtons::Ok;
                  EXPECT_EQ(window.controls().widget(CMsgBoxWindow::kSecondButtonId)->isVisible(), !single);
                  if (!single) {
                      EXPECT_GT(whitePixels(shot, second.adjusted(inset, inset, -inset, -inset)), 10);
                  }
              });
    }
}

TEST(MsgBoxScreenshotTest, WritesOneBoxPerPictureCode)
{
    for (int picture : {99, 100, 101, 102, 103, 104, 105}) {
        const MsgBoxRequest request{QStringLiteral("Vantiro Logo Converter"),
                                    QStringLiteral("Picture %1").arg(picture),
                                    QStringLiteral("The logo has been saved."),
                                    picture == 103 ? 152 : 150, picture, MsgBoxLayout::Program};
        SCOPED_TRACE(picture);
        shoot(request, QStringLiteral("msgbox_picture_%1.png").arg(picture),
              [picture](const CMsgBoxWindow &window, const QImage &shot) {
                  // The figure of the code stands at its place, its yellow left out; a code
                  // of no figure shows the plain background there.
                  const int id = CMsgBoxWindow::figureBitmap(picture);
                  const QImage figure = Artwork::image(id ? id : ArtworkIds::kBitmapFigureSmiling133);
                  const QRgb background = window.palette().color(QPalette::Window).rgb();
                  int figurePixels = 0;
                  for (int y = 0; y < figure.height(); ++y) {
                      for (int x = 0; x < figure.width(); ++x) {
                          const QRgb drawn = figure.pixel(x, y) | 0xFF000000;
                          const QRgb shown = shot.pixel(CMsgBoxWindow::kFigurePlace + QPoint(x, y));
                          if (!id) {
                              ASSERT_EQ(shown, background) << x << "," << y;
                          } else if (drawn != kYellow) {
                              ASSERT_EQ(shown, drawn) << x << "," << y;
                              ++figurePixels;
                          }
                      }
                  }
                  EXPECT_EQ(figurePixels > 1000, id != 0);
              });
    }
}
