// A picture of the button strip 184 in its four states (normal, pressed, focused,
// disabled) for people to look at, written below the build tree's screenshots/ folder.

#include "widgets/PictureButton.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "resources/DialogColours.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The columns of the pixels of colour within area, left to right.
QList<int> columnsOf(const QImage &image, const QRect &area, QRgb colour)
{
    QList<int> columns;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.pixel(x, y) == colour) {
                columns.append(x);
                break;
            }
    return columns;
}

// Inside the dotted focus rectangle, where the caption is drawn.
QRect captionArea(const QWidget &button)
{
    const int inset = CPictureButton::kFocusInset + 1;
    return button.geometry().adjusted(inset, inset, -inset - 1, -inset - 1);
}

// The top line of the dotted focus rectangle.
QRect focusLine(const QWidget &button)
{
    const QRect place = button.geometry();
    const int inset = CPictureButton::kFocusInset;
    return QRect(place.left() + inset, place.top() + inset, place.width() - 2 * inset - 1, 1);
}

} // namespace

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
    const QImage unfocused = window.grab().toImage();
    QImage sheet = unfocused;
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

    // What the sheet shows: white captions, grey while disabled; the pressed caption further
    // right than the same button's caption unpressed; the focused button's dotted rectangle.
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = buttons[3]->palette().color(QPalette::Disabled, QPalette::ButtonText).rgb();
    for (int index : {0, 1, 2})
        EXPECT_FALSE(columnsOf(sheet, captionArea(*buttons[index]), white).isEmpty()) << index;
    EXPECT_TRUE(columnsOf(sheet, buttons[3]->geometry(), white).isEmpty());
    EXPECT_FALSE(columnsOf(sheet, captionArea(*buttons[3]), grey).isEmpty());
    const QList<int> pressed = columnsOf(sheet, captionArea(*buttons[1]), white);
    const QList<int> unpressed = columnsOf(unfocused, captionArea(*buttons[1]), white);
    ASSERT_FALSE(unpressed.isEmpty());
    EXPECT_GT(pressed.first(), unpressed.first());
    EXPECT_GE(columnsOf(sheet, focusLine(*buttons[2]), white).size(), focusLine(*buttons[2]).width() / 2 - 1);
    EXPECT_TRUE(columnsOf(sheet, focusLine(*buttons[0]), white).isEmpty());
}
