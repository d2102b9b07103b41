/*
 * Types into the picture message text dialog and reads back its counter, result and text. The
 * counter follows the text box at each edit, while text() holds what the dialog hands over: the
 * default text until OK takes what was typed. Only the static input helpers of SendDialogHarness
 * are used, so no installation is set up.
 */
#include "messaging/dialogs/PictureTextDlg.h"

#include "tests/messaging/dialogs/SendDialogHarness.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using H = SendDialogHarness;

QLineEdit *textEdit(const CPictureTextDlg &dialog)
{
    return qobject_cast<QLineEdit *>(dialog.control(CPictureTextDlg::TextEdit));
}

QString counter(const CPictureTextDlg &dialog)
{
    return qobject_cast<QLabel *>(dialog.control(CPictureTextDlg::Counter))->text();
}

} // namespace

TEST(PictureTextDlgTest, OpensWithTheDefaultTextAndItsCount)
{
    CPictureTextDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter Picture Message Text"));
    EXPECT_EQ(textEdit(dialog)->text(), QStringLiteral("Vantiro; The Perfect Mobile Messaging Experience"));
    EXPECT_EQ(counter(dialog), QStringLiteral("Characters Typed : 48 / 120"));
}

TEST(PictureTextDlgTest, OkTakesTheTextEvenWhenEmpty)
{
    CPictureTextDlg dialog;
    dialog.show();
    H::retype(textEdit(dialog), QString());
    EXPECT_EQ(counter(dialog), QStringLiteral("Characters Typed : 0 / 120"));

    H::click(dialog.control(CPictureTextDlg::OkButton));

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Empty text is a valid answer, so a caller must tell OK from Cancel by result(), not by the
    // text.
    EXPECT_TRUE(dialog.text().isEmpty());
}

TEST(PictureTextDlgTest, TheTextStopsAt120Characters)
{
    CPictureTextDlg dialog;
    dialog.show();
    // One keystroke more than the limit: the first 120 stay and only the last is dropped.
    H::retype(textEdit(dialog), QString(121, QLatin1Char('t')));
    EXPECT_EQ(textEdit(dialog)->text(), QString(120, QLatin1Char('t')));
    EXPECT_EQ(counter(dialog), QStringLiteral("Characters Typed : 120 / 120"));
}

TEST(PictureTextDlgTest, EnterInTheTextBoxDoesNothingAndCancelTakesNothing)
{
    CPictureTextDlg dialog;
    dialog.show();
    H::retype(textEdit(dialog), QStringLiteral("edited"));
    H::pressKey(textEdit(dialog), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(textEdit(dialog)->text(), QStringLiteral("edited"));

    H::pressKey(dialog.control(CPictureTextDlg::CancelButton), Qt::Key_Return);

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The text box still held "edited", but without OK it never reaches text().
    EXPECT_EQ(dialog.text(), CPictureTextDlg::kDefaultText);
}
