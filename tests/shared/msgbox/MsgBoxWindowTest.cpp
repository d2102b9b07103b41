// The message box's window: padding of short messages, the buttons of each code, the
// answers of buttons, Esc and closing, and the figure of each picture code.

#include "shared/msgbox/MsgBoxWindow.h"

#include "widgets/ColourKey.h"
#include "widgets/PictureButton.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "resources/DialogColours.h"
#include "resources/colours/ProgramColours.h"

#include <QPainter>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

MsgBoxRequest request(int buttons, int picture, const QString &message = QStringLiteral("Done."))
{
    return {QStringLiteral("Vantiro Logo Converter"), QStringLiteral("Heading"), message, buttons,
            picture, MsgBoxLayout::Program};
}

QTextEdit *messageField(const CMsgBoxWindow &window)
{
    return window.controls().control<QTextEdit>(CMsgBoxWindow::kMessageId);
}

CPictureButton *button(const CMsgBoxWindow &window, int id)
{
    return window.controls().control<CPictureButton>(id);
}

// Only blanks at the start count, so a message that began with one would be taken for a longer
// pad. An empty message leaves nothing but the pad, and the size check ends the loop there.
int leadingBlanks(const QString &text)
{
    int count = 0;
    while (count < text.size() && text[count] == QLatin1Char(' '))
        ++count;
    return count;
}

QImage render(CMsgBoxWindow &window)
{
    // The same size and pixel format as bareFace(), so that parts cut from both can be compared
    // directly. Rendering works on a window that was never shown.
    QImage image(window.size(), QImage::Format_RGB32);
    window.render(&image);
    return image;
}

// The box with nothing on it: the face over the dialog background.
QImage bareFace()
{
    QImage face(QSize(281, 197), QImage::Format_RGB32);
    // The fill has to come first: drawing the face leaves out its yellow pixels, and the
    // background must already be there to show through.
    face.fill(DialogColours::fromColourRef(ProgramColours::kBackground));
    QPainter(&face).drawImage(0, 0, ColourKey::apply(Artwork::image(ArtworkIds::kBitmapMsgBoxFace227), 0xFFFFFF00));
    return face;
}

} // namespace

TEST(MsgBoxWindowTest, ShortMessagesArePushedDownByPadsOfBlanks)
{
    struct Case {
        QString message;
        int lines;
        // Whole pads of 58 blanks: 174 is three, 116 two and 58 one, as padCount gives for 1, for
        // 2 or 3, and for 4 or 5 lines.
        int blanks;
    };
    const QString longLine = QStringLiteral(
        "The message has been sent successfully to the intended recipient(s) of the list.");
    const Case cases[] = {
        {QStringLiteral("Done."), 1, 174},
        {QString(), 1, 174},
        {QStringLiteral("one\ntwo"), 2, 116},
        {QStringLiteral("one\ntwo\nthree"), 3, 116},
        {QStringLiteral("1\n2\n3\n4"), 4, 58},
        {QStringLiteral("1\n2\n3\n4\n5"), 5, 58},
        {QStringLiteral("1\n2\n3\n4\n5\n6"), 6, 0},
        {QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"), 8, 0},
    };
    for (const Case &c : cases) {
        CMsgBoxWindow window(request(150, 100, c.message));
        const QString shown = messageField(window)->toPlainText();
        EXPECT_EQ(leadingBlanks(shown), c.blanks) << qPrintable(c.message);
        EXPECT_EQ(shown.mid(c.blanks), c.message);
    }
    // Word wrapping counts: one long line of text wraps into more than one line.
    CMsgBoxWindow wrapped(request(150, 100, longLine));
    // The number of wrapped lines depends on the font, so the check asks only for fewer than the
    // three pads of a one-line message.
    EXPECT_LT(leadingBlanks(messageField(wrapped)->toPlainText()), 174);
}

TEST(MsgBoxWindowTest, PadCountFollowsLineCount)
{
    // Indexed by the line count. No line counts as one and gets three pads; every second line more
    // takes one pad away, and from six on there are none.
    const int expected[] = {3, 3, 2, 2, 1, 1, 0, 0};
    for (int lines = 0; lines < 8; ++lines)
        EXPECT_EQ(CMsgBoxWindow::padCount(lines), expected[lines]) << lines;
}

TEST(MsgBoxWindowTest, EachButtonsCodeShowsItsButtons)
{
    struct Case {
        int code;
        QString first;
        QString second; // empty: hidden
        QPoint firstPlace;
    };
    // One unit is 1.5 pixels across and 13/8 down: 38 * 1.5 = 57, and 103 * 13/8 = 167.4, rounded
    // to 167.
    const QPoint templatePlace(57, 167); // 38, 103 dialog units
    // Code 150 alone moves its first button, which stands there without a second one. 149 and 0
    // are codes outside 150 to 153 and get the buttons and places of 151.
    const Case cases[] = {
        {150, QStringLiteral("OK"), QString(), QPoint(100, 168)},
        {151, QStringLiteral("OK"), QStringLiteral("Cancel"), templatePlace},
        {152, QStringLiteral("&Yes"), QStringLiteral("&No"), templatePlace},
        {153, QStringLiteral("&Retry"), QStringLiteral("Cancel"), templatePlace},
        {149, QStringLiteral("OK"), QStringLiteral("Cancel"), templatePlace},
        {0, QStringLiteral("OK"), QStringLiteral("Cancel"), templatePlace},
    };
    for (const Case &c : cases) {
        CMsgBoxWindow window(request(c.code, 100));
        // A child counts as visible only when its window is shown too; without this the check of
        // the second button would fail for codes with two buttons.
        window.show();
        CPictureButton *first = button(window, CMsgBoxWindow::kFirstButtonId);
        CPictureButton *second = button(window, CMsgBoxWindow::kSecondButtonId);
        EXPECT_EQ(first->text(), c.first) << c.code;
        EXPECT_EQ(first->pos(), c.firstPlace) << c.code;
        EXPECT_EQ(first->size(), QSize(75, 20)) << c.code;
        EXPECT_EQ(second->isVisible(), !c.second.isEmpty()) << c.code;
        if (!c.second.isEmpty()) {
            EXPECT_EQ(second->text(), c.second) << c.code;
        }
        EXPECT_TRUE(first->imagesReady());
        EXPECT_EQ(first->textColour(), QColor(Qt::white));
    }
}

TEST(MsgBoxWindowTest, ButtonsAnswerOneAndTwo)
{
    // The single "OK" of code 150 is the first button too.
    const std::pair<int, int> cases[] = {{150, 1}, {151, 1}, {151, 2}, {152, 1},
                                         {152, 2}, {153, 1}, {153, 2}};
    // The second number is both the control to click and the answer expected, as the buttons' ids
    // equal their answers. Each pair needs a new window because the click closes it.
    for (const auto &[code, id] : cases) {
        CMsgBoxWindow window(request(code, 103));
        window.show();
        QTest::mouseClick(button(window, id), Qt::LeftButton);
        EXPECT_EQ(window.result(), id) << code;
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(MsgBoxWindowTest, EscapeAndClosingAnswerTwoWhateverTheCode)
{
    // Code 150 shows no second button and 7 is outside the known codes, yet both must end with the
    // second button's answer.
    for (int code : {150, 151, 152, 153, 7}) {
        CMsgBoxWindow escaped(request(code, 101));
        escaped.show();
        QTest::keyClick(&escaped, Qt::Key_Escape);
        EXPECT_EQ(escaped.result(), 2) << code;
        EXPECT_FALSE(escaped.isVisible()) << code;

        CMsgBoxWindow closed(request(code, 101));
        closed.show();
        closed.close();
        EXPECT_EQ(closed.result(), 2) << code;
    }
}

TEST(MsgBoxWindowTest, EnterPressesTheFirstButton)
{
    // With two buttons the result tells Enter from Esc: 1 is "&Yes", while Esc would give 2.
    CMsgBoxWindow window(request(152, 103));
    window.show();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(window.result(), 1);
}

TEST(MsgBoxWindowTest, PictureCodesChooseTheirFigure)
{
    using namespace ArtworkIds;
    const std::pair<int, int> cases[] = {
        {100, kBitmapFigureSmiling133}, {101, kBitmapFigureSad134},
        {102, kBitmapFigureSmiling133}, {103, kBitmapFigureQuestion137},
        {104, kBitmapFigureStartled135}, {99, 0}, {105, 0}, {0, 0},
    };
    for (const auto &[code, bitmap] : cases)
        EXPECT_EQ(CMsgBoxWindow::figureBitmap(code), bitmap) << code;
}

TEST(MsgBoxWindowTest, OtherPictureCodesDrawTheFaceWithoutAFigure)
{
    const QRect figureArea(CMsgBoxWindow::kFigurePlace, QSize(79, 106));
    // Both pictures are cut to the figure's area, so that the heading, message and buttons, which
    // bareFace() lacks, do not count as differences.
    const QImage bare = bareFace().copy(figureArea);

    for (int code : {99, 105}) {
        CMsgBoxWindow window(request(150, code));
        EXPECT_EQ(render(window).copy(figureArea), bare) << code;
    }
    for (int code : {100, 101, 102, 103, 104}) {
        CMsgBoxWindow window(request(150, code));
        const QImage shown = render(window).copy(figureArea);
        EXPECT_NE(shown, bare) << code;
        // Yellow of the figure is left out: its top-left corner shows the background.
        EXPECT_EQ(shown.pixel(0, 0), bare.pixel(0, 0)) << code;
    }
}

TEST(MsgBoxWindowTest, MessageStandsInWhiteStraightOnThePanel)
{
    CMsgBoxWindow window(request(150, 100, QStringLiteral("Saved.")));
    const QRect field = messageField(window)->geometry();
    const QImage shown = render(window).copy(field);
    const QImage panel = bareFace().copy(field);
    int light = 0; // white text, smoothed at its edges; the panel is dark
    int panelShowing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Counts a pixel only where the panel is dark beneath it, so light parts of the face
            // cannot pass for text.
            light += qGray(shown.pixel(x, y)) > 160 && qGray(panel.pixel(x, y)) < 100;
            // An exact match is needed here. With the field 171 by 88 pixels, 15048 in all, more
            // than 13543 must equal the bare panel.
            panelShowing += shown.pixel(x, y) == panel.pixel(x, y);
        }
    }
    EXPECT_GT(light, 10);
    // The field paints no background of its own: apart from the text, the panel shows.
    EXPECT_GT(panelShowing, shown.width() * shown.height() * 9 / 10);
}

TEST(MsgBoxWindowTest, HeadingIsBoldOnTealAndTitleIsSet)
{
    CMsgBoxWindow window(request(150, 100));
    auto *heading = window.controls().control<QTextEdit>(CMsgBoxWindow::kHeadingId);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantiro Logo Converter"));
    EXPECT_EQ(heading->toPlainText(), QStringLiteral("Heading"));
    EXPECT_TRUE(heading->font().bold());
    // The field is disabled, so its Disabled colours are those on screen, and the check of the
    // teal below asks for that group.
    EXPECT_FALSE(heading->isEnabled());
    EXPECT_TRUE(heading->isReadOnly());
    EXPECT_EQ(heading->palette().color(QPalette::Disabled, QPalette::Base), QColor(62, 124, 132));
    EXPECT_TRUE(messageField(window)->isReadOnly());
    EXPECT_EQ(window.size(), QSize(281, 197));
}

TEST(MsgBoxWindowTest, WizardCopyMovesTheFieldsByOneUnit)
{
    struct Case {
        MsgBoxLayout layout;
        QRect message;
        QRect heading;
    };
    // A unit across is 1.5 pixels. The message grows from 114 to 115 units, 172.5 rounded to 173;
    // the heading starts at 37 instead of 36 units, 56 instead of 54, and is two units narrower,
    // 222 instead of 225.
    const Case cases[] = {
        {MsgBoxLayout::Program, QRect(3, 70, 171, 88), QRect(54, 16, 225, 16)},
        {MsgBoxLayout::Wizard, QRect(3, 70, 173, 88), QRect(56, 16, 222, 16)},
    };
    for (const Case &c : cases) {
        MsgBoxRequest r = request(150, 100);
        r.layout = c.layout;
        CMsgBoxWindow window(r);
        EXPECT_EQ(messageField(window)->geometry(), c.message);
        EXPECT_EQ(window.controls().widget(CMsgBoxWindow::kHeadingId)->geometry(), c.heading);
    }
}
