// Pictures of the wizard's dialogs for people to look at, written below the build tree's
// screenshots/ folder: the account dialog, the proxy dialog in each of its four states and
// the voucher dialog, in the program's style and colours.

#include "wizard/AccountSettingsDlg.h"
#include "wizard/RelvaneApp.h"

#include "resources/DialogColours.h"
#include "resources/colours/ProgramColours.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/RecordingDialogRunner.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/wizard/WizardInstallation.h"
#include "widgets/DialogUnits.h"
#include "widgets/PictureButton.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Proxy = CProxySettingsDlg;

void save(QWidget &window, const QString &name)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The teal of the dialogs shows, so the colours were applied.
    EXPECT_EQ(shot.pixelColor(2, 2), DialogColours::fromColourRef(ProgramColours::kBackground));
    const QString dir = QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/wizard_") + name + QStringLiteral(".png")));
}

} // namespace

TEST(WizardScreenshotTest, WritesTheAccountProxyAndVoucherDialogs)
{
    qputenv("http_proxy", "proxy.example:3128");
    WizardInstallation install;
    // No proxy, stored as the system's setting: the dialog opens with the system sub-choice.
    install.writeProxy({QStringLiteral("No"), QStringLiteral("proxy.example"), QStringLiteral("3128"),
                        QStringLiteral("NULL"), QStringLiteral("NULL")});
    RecordingResponder responder;
    RecordingUrlOpener urls;
    RecordingDialogRunner dialogs;
    CRelvaneApp::prepare();

    CAccountSettingsDlg account(CAccountSettingsDlg::Seams{&urls, &dialogs});
    account.prepareToOpen();
    EXPECT_EQ(account.size(), DialogUnits::toPixels(QSize(236, 146)));
    for (auto *button : account.findChildren<CPictureButton *>())
        EXPECT_TRUE(button->imagesReady()) << button->text().toStdString();
    save(account, QStringLiteral("account"));

    CProxySettingsDlg &proxy = account.proxyDialog();
    proxy.prepareToOpen();
    const auto click = [&proxy](int id) { qobject_cast<QAbstractButton *>(proxy.control(id))->click(); };
    qobject_cast<QLineEdit *>(proxy.control(Proxy::kUserId))->setText(QStringLiteral("someone"));
    save(proxy, QStringLiteral("proxy_no_proxy_system"));
    click(Proxy::kNoProxyId);
    save(proxy, QStringLiteral("proxy_system"));
    click(Proxy::kCustomId);
    qobject_cast<QLineEdit *>(proxy.control(Proxy::kNameId))->setText(QStringLiteral("corp-proxy"));
    save(proxy, QStringLiteral("proxy_custom"));
    click(Proxy::kNoProxyId);
    save(proxy, QStringLiteral("proxy_no_proxy_custom"));
    proxy.hide();

    CVoucherDlg &voucher = account.voucherDialog();
    for (int id : {CVoucherDlg::kPart1Id, CVoucherDlg::kPart2Id, CVoucherDlg::kPart3Id})
        qobject_cast<QLineEdit *>(voucher.control(id))->setText(QStringLiteral("1234"));
    save(voucher, QStringLiteral("voucher"));
    qunsetenv("http_proxy");
}
