// The sending dialogs without a mouse: every Tab stop shows that it has the focus, and every
// Alt + letter does what its text says ("SMS &Carrier" and "&Cancel" take the focus in turn).

#include "bitmap/BitString.h"
#include "bitmap/PixelGrid.h"
#include "messaging/dialogs/PictureTextDlg.h"
#include "messaging/dialogs/SendImageDlg.h"
#include "messaging/dialogs/SendTextDlg.h"
#include "tests/messaging/dialogs/SendDialogHarness.h"
#include "tests/support/KeyboardWalk.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

// The seams hold the addresses of the harness's recorders, so the harness has to outlive the
// returned dialog.
std::unique_ptr<QWidget> imageDialog(SendDialogHarness &harness, ImageKind kind)
{
    auto dialog = std::make_unique<CSendImageDlg>(harness.seams());
    dialog->setImage(BitString::fromGrid(PixelGrid(kind)), kind);
    dialog->show();
    return dialog;
}

std::unique_ptr<QWidget> textDialog(SendDialogHarness &harness)
{
    auto dialog = std::make_unique<CSendTextDlg>(harness.seams());
    dialog->show();
    return dialog;
}

// With "Send later, at" ticked, so that the time box takes the focus too.
std::unique_ptr<QWidget> laterTextDialog(SendDialogHarness &harness)
{
    auto dialog = std::make_unique<CSendTextDlg>(harness.seams());
    dialog->show();
    qobject_cast<QCheckBox *>(dialog->control(CSendMsgDlgBase::LaterBox))->setChecked(true);
    return dialog;
}

// Needs no harness, as this dialog is built without seams: it only asks for a text and starts
// nothing itself.
std::unique_ptr<QWidget> pictureTextDialog()
{
    auto dialog = std::make_unique<CPictureTextDlg>();
    dialog->show();
    return dialog;
}

} // namespace

TEST(SendDialogsKeyboardTest, EveryTabStopShowsTheFocus)
{
    // Declared before the windows, so it is destroyed after the dialogs that point into it.
    SendDialogHarness harness;
    const std::unique_ptr<QWidget> windows[] = {imageDialog(harness, ImageKind::Logo),
                                                imageDialog(harness, ImageKind::Picture), textDialog(harness),
                                                laterTextDialog(harness), pictureTextDialog()};
    for (const auto &window : windows) {
        KeyboardWalk walk(window.get());
        // A walk that found no Tab stops would have no unseen focus to report and would pass.
        // Asking for at least two stops keeps the check below from succeeding on nothing.
        EXPECT_GE(walk.tabOrder().size(), 2) << window->windowTitle().toStdString();
        const QStringList unseen = walk.withoutVisibleFocus();
        EXPECT_TRUE(unseen.isEmpty()) << window->windowTitle().toStdString() << ": "
                                      << unseen.join(QStringLiteral(", ")).toStdString();
    }
}

TEST(SendDialogsKeyboardTest, EveryMnemonicActsAndSharedOnesTakeTheFocusInTurn)
{
    SendDialogHarness harness;
    // Factories and not finished windows are handed over, so the walk opens the windows itself.
    // Two of them hold the harness by reference, which therefore has to live until the loop ends.
    const KeyboardWalk::WindowFactory kinds[] = {[&] { return imageDialog(harness, ImageKind::Logo); },
                                                 [&] { return textDialog(harness); }, [] { return pictureTextDialog(); }};
    for (const auto &open : kinds) {
        const QStringList faults = KeyboardWalk::mnemonicFaults(open);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
