// Pictures of the wizard's dialogs for people to look at, written below the build tree's
// screenshots/ folder: the account dialog, the proxy dialog in each of its four states and
// the voucher dialog, in the program's style and colours.

#include "wizard/AccountSettingsDlg.h"
#include "wizard/KannelSettingsDlg.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Proxy = CProxySettingsDlg;

void save(QWidget &window, const QString &name, QImage *taken = nullptr)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    if (taken)
        *taken = shot;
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

// The Kannel dialog as a new user sees it: the default address, the account typed, the
// password masked and the buttons drawn from the strip.
TEST(WizardScreenshotTest, WritesTheKannelDialog)
{
    WizardInstallation install;
    RecordingResponder responder;
    RecordingDialogRunner dialogs;
    CRelvaneApp::prepare();
    CKannelSettingsDlg kannel(&dialogs);
    kannel.prepareToOpen();
    EXPECT_EQ(kannel.size(), DialogUnits::toPixels(QSize(236, 146)));
    auto *url = qobject_cast<QLineEdit *>(kannel.control(CKannelSettingsDlg::kUrlId));
    EXPECT_EQ(url->text(), QStringLiteral("http://127.0.0.1:13013/cgi-bin/sendsms"));
    qobject_cast<QLineEdit *>(kannel.control(CKannelSettingsDlg::kUserId))->setText(QStringLiteral("vantiro"));
    auto *password = qobject_cast<QLineEdit *>(kannel.control(CKannelSettingsDlg::kPasswordId));
    password->setText(QStringLiteral("kannel-pw"));
    qobject_cast<QLineEdit *>(kannel.control(CKannelSettingsDlg::kFromId))->setText(QStringLiteral("Shop"));
    for (auto *button : kannel.findChildren<CPictureButton *>())
        EXPECT_TRUE(button->imagesReady()) << button->text().toStdString();
    QImage shot;
    save(kannel, QStringLiteral("kannel"), &shot);
    ASSERT_FALSE(shot.isNull());

    // What the window shows: every label whole, the address from its start, the password
    // as dots, and a button drawn from the strip.
    for (auto *label : kannel.findChildren<QLabel *>())
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << label->text().toStdString();
    EXPECT_EQ(url->cursorPosition(), 0);
    EXPECT_EQ(password->displayText(),
              QString(9, QChar(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password))));
    const qreal ratio = shot.devicePixelRatio();
    const auto region = [&](QWidget *widget) {
        const QRect area(widget->mapTo(&kannel, QPoint(0, 0)), widget->size());
        return shot.copy(QRect(area.topLeft() * ratio, area.size() * ratio));
    };
    const QImage test = region(kannel.control(CKannelSettingsDlg::kTestId));
    const QColor background = DialogColours::fromColourRef(ProgramColours::kBackground);
    int drawn = 0;
    for (int y = 0; y < test.height(); ++y)
        for (int x = 0; x < test.width(); ++x)
            drawn += test.pixelColor(x, y) != background;
    EXPECT_GT(drawn, test.width() * test.height() / 2) << "the Test button is drawn over the background";
}
