// A picture of the button strip 184 in its four states (normal, pressed, focused,
// disabled) for people to look at, written below the build tree's screenshots/ folder.

#include "widgets/PictureButton.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "resources/DialogColours.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(PictureButtonScreenshotTest, WritesTheFourStates)
{
    QWidget window;
    window.setPalette(DialogColours::palette(window.palette()));
    window.setAutoFillBackground(true);
    window.resize(380, 40);
    const QStringList texts = {QStringLiteral("&Normal"), QStringLiteral("&Pressed"),
                               QStringLiteral("&Focused"), QStringLiteral("&Disabled")};
    QList<CPictureButton *> buttons;
    for (int index = 0; index < texts.size(); ++index) {
        auto *button = new CPictureButton(texts[index], &window);
        button->setGeometry(10 + index * 90, 10, 75, 20); // 50 x 12 dialog units
        ASSERT_TRUE(button->setStrip(Artwork::image(ArtworkIds::kBitmapButtonStrip184), 5, 1, 1, 1, 1));
        button->setTextColour(Qt::white);
        buttons.append(button);
    }
    buttons[3]->setEnabled(false);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Normal and disabled show as they are without the focus; pressed and focused need it
    // in turn.
    buttons[0]->clearFocus();
    QImage sheet = window.grab().toImage();
    for (int index : {1, 2}) {
        buttons[index]->setFocus();
        buttons[index]->setDown(index == 1);
        const QImage shot = window.grab().toImage();
        const QRect place = buttons[index]->geometry();
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                sheet.setPixel(x, y, shot.pixel(x, y));
        buttons[index]->setDown(false);
    }
    const QString dir = QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(sheet.save(dir + "/button_states.png"));
}
