// Pictures of the message box for people to look at: one PNG per buttons code and per
// picture code, written below the build tree's screenshots/ folder.

#include "shared/msgbox/MsgBoxWindow.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString screenshotDir()
{
    const QString dir = QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir;
}

bool shoot(const MsgBoxRequest &request, const QString &name)
{
    CMsgBoxWindow window(request);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    return window.grab().toImage().save(screenshotDir() + QLatin1Char('/') + name);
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
        EXPECT_TRUE(shoot(request, QStringLiteral("msgbox_buttons_%1.png").arg(buttons))) << buttons;
    }
}

TEST(MsgBoxScreenshotTest, WritesOneBoxPerPictureCode)
{
    for (int picture : {99, 100, 101, 102, 103, 104, 105}) {
        const MsgBoxRequest request{QStringLiteral("Vantiro Logo Converter"),
                                    QStringLiteral("Picture %1").arg(picture),
                                    QStringLiteral("The logo has been saved."),
                                    picture == 103 ? 152 : 150, picture, MsgBoxLayout::Program};
        EXPECT_TRUE(shoot(request, QStringLiteral("msgbox_picture_%1.png").arg(picture))) << picture;
    }
}
