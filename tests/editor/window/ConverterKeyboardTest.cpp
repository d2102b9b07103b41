// The main window without a mouse: every Tab stop shows that it has the focus, and every
// Alt + letter does what its text says.

#include "editor/window/AboutDlg.h"
#include "editor/window/CodeStringDlg.h"
#include "editor/window/CommandIds.h"
#include "tests/editor/window/WindowHarness.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace CommandId;

TEST(ConverterKeyboardTest, EveryTabStopShowsTheFocus)
{
    WindowHarness h;
    h.openThroughDialog(WindowHarness::writeFixture(WindowHarness::halfBlack(80, 40, 40)));
    KeyboardWalk walk(&h.window());
    const QList<QWidget *> order = walk.tabOrder();
    EXPECT_EQ(order.size(), 20); // every enabled control but the unchecked pen colour
    EXPECT_TRUE(order.contains(h.window().control(PenBlack))) << "Tab reaches the checked pen colour";
    const QStringList unseen = walk.withoutVisibleFocus();
    EXPECT_TRUE(unseen.isEmpty()) << unseen.join(QLatin1Char('\n')).toStdString();
}

namespace {

QString openMenu(ConverterDialog &w)
{
    QAction *active = w.menuBar()->activeAction();
    return active && active->menu() && active->menu()->isVisible() ? active->text() : QString();
}

} // namespace

// With a picture open every button is enabled. A letter that a menu and a control share
// opens the menu, as the platform's dialogs do.
TEST(ConverterKeyboardTest, EveryMnemonicDoesWhatItsTextSays)
{
    const QString picture = WindowHarness::writeFixture(WindowHarness::halfBlack(80, 40, 40));
    const struct {
        char letter;
        const char *says;
        std::function<bool(WindowHarness &)> done;
    } cases[] = {
        {'o', "&Open Image", [](WindowHarness &h) { return h.files.calls().size() == 2 && !h.files.calls().last().save; }},
        {'l', "&Load Logo", [](WindowHarness &h) { return h.files.calls().size() == 2 && !h.files.calls().last().save; }},
        {'s', "&Save Logo", [](WindowHarness &h) { return h.files.calls().size() == 2 && h.files.calls().last().save; }},
        {'x', "E&xit", [](WindowHarness &h) { return !h.window().isVisible(); }},
        {'n', "Se&nd Logo Now", [](WindowHarness &h) { return h.dialogs.titles().size() == 1; }},
        {'p', "&Pen Color", [](WindowHarness &h) { return QApplication::focusWidget() == h.window().control(PenBlack); }},
        {'t', "&Tools, not Send &Text SMS",
         [](WindowHarness &h) { return openMenu(h.window()) == QStringLiteral("&Tools") && h.dialogs.titles().isEmpty(); }},
        {'f', "&File", [](WindowHarness &h) { return openMenu(h.window()) == QStringLiteral("&File"); }},
        {'e', "&Edit", [](WindowHarness &h) { return openMenu(h.window()) == QStringLiteral("&Edit"); }},
        {'i', "&Image", [](WindowHarness &h) { return openMenu(h.window()) == QStringLiteral("&Image"); }},
        {'d', "&Drawing Tools", [](WindowHarness &h) { return openMenu(h.window()) == QStringLiteral("&Drawing Tools"); }},
        {'h', "&Help", [](WindowHarness &h) { return openMenu(h.window()) == QStringLiteral("&Help"); }},
    };
    for (const auto &c : cases) {
        // Twice: a letter two share would reach the other one the second time.
        for (int press = 1; press <= 2; ++press) {
            WindowHarness h;
            h.responder.setDefaultAnswer(2); // the converted picture need not be saved
            h.openThroughDialog(picture);
            KeyboardWalk walk(&h.window(), h.window().control(TabLogo));
            for (int i = 0; i < press; ++i) {
                if (i > 0)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &h.window(), Qt::Key_Escape);
                walk.pressMnemonic(QLatin1Char(c.letter));
            }
            // A button's mnemonic clicks it as a short press does, released a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.done(h); }, 2000)) << "Alt+" << c.letter << " (" << c.says << "), press " << press;
        }
    }
}

TEST(ConverterKeyboardTest, TheWindowsDialogsShowTheFocusToo)
{
    const std::shared_ptr<QWidget> dialogs[] = {
        std::make_shared<CAboutDlg>(),
        std::make_shared<CCodeStringDlg>(CCodeStringDlg::Form::Binary, QStringLiteral("0101")),
        std::make_shared<CCodeStringDlg>(CCodeStringDlg::Form::Hexadecimal, QStringLiteral("0A")),
    };
    for (const auto &dialog : dialogs) {
        dialog->show();
        KeyboardWalk walk(dialog.get());
        EXPECT_FALSE(walk.tabOrder().isEmpty()) << dialog->windowTitle().toStdString();
        const QStringList unseen = walk.withoutVisibleFocus();
        EXPECT_TRUE(unseen.isEmpty()) << dialog->windowTitle().toStdString() << ": "
                                      << unseen.join(QStringLiteral(", ")).toStdString();
        const QStringList faults = KeyboardWalk::mnemonicFaults([dialog] { return dialog; });
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
