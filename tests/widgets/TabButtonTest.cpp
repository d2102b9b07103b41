// CTabButton: initial state and look, clicks that flip and notify, Toggle that does not,
// and a box that takes no typing and keeps the arrow pointer.

#include "widgets/TabButton.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kTeal(62, 124, 132);
const QColor kWhite(255, 255, 255);

// Grabs a fresh rendering of the box and samples one pixel; for the 20-pixel-high box of these
// tests that is (2, 18). The result is opaque, so it can be compared directly with QColor::rgb().
QRgb background(CTabButton &box)
{
    // Bottom-left inside the border, below the caption.
    return box.grab().toImage().pixel(2, box.height() - 2);
}

// Looks for an exact match, so blended pixels at the edges of smoothed glyphs do not count; at
// least one pixel must carry the full colour.
bool showsColour(CTabButton &box, const QColor &colour)
{
    const QImage image = box.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour.rgb())
                return true;
    return false;
}

// The main window's pair: "Logo" pressed, "Picture" released, teal and white.
struct TabHost {
    QWidget window;
    CTabButton *box = new CTabButton(&window);

    // The look is set up before the window is shown. The box is a child of the window, which
    // deletes it, so the host needs no clean-up of its own.
    explicit TabHost(int initialState)
    {
        box->setGeometry(10, 10, 77, 20);
        box->initialise(kTeal, kWhite, kWhite, initialState, QStringLiteral("Picture"));
        box->setTextColours(kWhite, kTeal);
        window.show();
    }
};

} // namespace

TEST(TabButtonTest, InitialiseSetsStateCaptionAndLook)
{
    // Of these values only 6 starts the box pressed; 0 shows that a value other than 5 or 6 gives
    // a released box.
    const std::pair<int, CTabButton::State> cases[] = {
        {5, CTabButton::Released}, {6, CTabButton::Pressed}, {0, CTabButton::Released}};
    for (const auto &[initial, state] : cases) {
        TabHost host(initial);
        EXPECT_TRUE(host.box->isReady());
        EXPECT_TRUE(host.box->isUnchanged());
        EXPECT_TRUE(host.box->isVisible());
        EXPECT_EQ(host.box->state(), state) << initial;
        EXPECT_EQ(host.box->caption(), QStringLiteral("Picture"));
        EXPECT_EQ(background(*host.box), (state == CTabButton::Pressed ? kWhite : kTeal).rgb()) << initial;
        EXPECT_EQ(host.box->font().pixelSize(), 15);
        EXPECT_TRUE(host.box->font().bold());
    }
}

TEST(TabButtonTest, UninitialisedBoxPaintsAsAPlainEdit)
{
    // The window must be declared before the box: locals are destroyed in reverse order, so the
    // box leaves its parent first and the window never tries to delete an object on the stack.
    QWidget window;
    CTabButton box(&window);
    box.setGeometry(10, 10, 77, 20);
    window.show();
    EXPECT_FALSE(box.isReady());
    EXPECT_FALSE(box.isUnchanged());
    EXPECT_EQ(background(box), box.palette().color(QPalette::Base).rgb());
}

TEST(TabButtonTest, ClickFlipsRepaintsClearsUnchangedAndNotifiesOnce)
{
    TabHost host(5);
    // Attached after the host is built, so the counts below cover the clicks alone.
    QSignalSpy notices(host.box, &CTabButton::notice);
    QTest::mouseClick(host.box, Qt::LeftButton);
    EXPECT_EQ(host.box->state(), CTabButton::Pressed);
    EXPECT_FALSE(host.box->isUnchanged());
    EXPECT_EQ(notices.count(), 1);
    // White with teal text.
    EXPECT_EQ(background(*host.box), kWhite.rgb());
    EXPECT_TRUE(showsColour(*host.box, kTeal));

    // The first click has already cleared the flag; setting it again is what lets the second click
    // show that it clears it too.
    host.box->markUnchanged();
    EXPECT_TRUE(host.box->isUnchanged());
    QTest::mouseClick(host.box, Qt::LeftButton);
    EXPECT_EQ(host.box->state(), CTabButton::Released);
    EXPECT_FALSE(host.box->isUnchanged());
    EXPECT_EQ(notices.count(), 2);
    EXPECT_EQ(background(*host.box), kTeal.rgb());
    EXPECT_TRUE(showsColour(*host.box, kWhite));
}

TEST(TabButtonTest, NoticeComesAfterTheNewStateIsSet)
{
    TabHost host(6);
    // Starts as the state before the click, so a notice that came before the flip, or none at all,
    // would leave Pressed here and fail the check.
    CTabButton::State seen = CTabButton::Pressed;
    QObject::connect(host.box, &CTabButton::notice, [&] { seen = host.box->state(); });
    QTest::mouseClick(host.box, Qt::LeftButton);
    EXPECT_EQ(seen, CTabButton::Released);
}

TEST(TabButtonTest, OtherButtonsDoNothing)
{
    TabHost host(5);
    QSignalSpy notices(host.box, &CTabButton::notice);
    QTest::mouseClick(host.box, Qt::RightButton);
    QTest::mouseClick(host.box, Qt::MiddleButton);
    EXPECT_EQ(host.box->state(), CTabButton::Released);
    EXPECT_TRUE(host.box->isUnchanged());
    EXPECT_EQ(notices.count(), 0);
}

TEST(TabButtonTest, ToggleFlipsWithoutNotice)
{
    TabHost host(6);
    QSignalSpy notices(host.box, &CTabButton::notice);
    host.box->toggle();
    EXPECT_EQ(host.box->state(), CTabButton::Released);
    EXPECT_EQ(background(*host.box), kTeal.rgb());
    // Besides sending no notice, toggle leaves the unchanged flag as initialise set it, unlike a
    // click.
    EXPECT_TRUE(host.box->isUnchanged());
    host.box->toggle();
    EXPECT_EQ(host.box->state(), CTabButton::Pressed);
    EXPECT_EQ(notices.count(), 0);
}

TEST(TabButtonTest, TakesNoTypingAndKeepsTheArrowPointer)
{
    TabHost host(5);
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    // This click gives the box the focus that the key events need, and also flips it from Released
    // to Pressed, the state expected at the end.
    QTest::mouseClick(host.box, Qt::LeftButton);
    ASSERT_TRUE(host.box->hasFocus());
    QTest::keyClicks(host.box, QStringLiteral("abc"));
    QTest::keyClick(host.box, Qt::Key_Backspace);
    QTest::keyClick(host.box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(host.box->text(), QStringLiteral("Picture"));
    EXPECT_TRUE(host.box->selectedText().isEmpty());
    EXPECT_EQ(host.box->cursor().shape(), Qt::ArrowCursor);
    // The second press of a double click is no extra flip and selects nothing.
    QSignalSpy notices(host.box, &CTabButton::notice);
    // The spy is new and the box is Pressed, so an extra flip would show both as Released and as a
    // notice.
    QTest::mouseDClick(host.box, Qt::LeftButton);
    EXPECT_EQ(host.box->state(), CTabButton::Pressed);
    EXPECT_EQ(notices.count(), 0);
    EXPECT_TRUE(host.box->selectedText().isEmpty());
}
