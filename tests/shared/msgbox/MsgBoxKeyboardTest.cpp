// The message box without a mouse: every Tab stop shows that it has the focus, and "&Yes",
// "&No" and "&Retry" answer to Alt + their letter.

#include "shared/msgbox/MsgBoxWindow.h"
#include "tests/support/KeyboardWalk.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<QWidget> box(int buttons)
{
    auto window = std::make_shared<CMsgBoxWindow>(
        MsgBoxRequest{QStringLiteral("Vantiro Logo Converter"), QStringLiteral("Save Changes..."),
                      QStringLiteral("Do you want to save changes in your Logo/Picutre Message"), buttons,
                      MsgBoxPicture::Question});
    window->show();
    return window;
}

} // namespace

TEST(MsgBoxKeyboardTest, EveryTabStopShowsTheFocusAndEveryMnemonicAnswers)
{
    for (int buttons : {MsgBoxButtons::Ok, MsgBoxButtons::OkCancel, MsgBoxButtons::YesNo, MsgBoxButtons::RetryCancel}) {
        SCOPED_TRACE(buttons);
        const std::shared_ptr<QWidget> window = box(buttons);
        KeyboardWalk walk(window.get());
        EXPECT_FALSE(walk.tabOrder().isEmpty());
        const QStringList unseen = walk.withoutVisibleFocus();
        EXPECT_TRUE(unseen.isEmpty()) << unseen.join(QStringLiteral(", ")).toStdString();
        const QStringList faults = KeyboardWalk::mnemonicFaults([buttons] { return box(buttons); });
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
