// The Kannel dialog under the offscreen platform with the recording responder, against a
// real bearerbox and smsbox: Test asks Kannel and sends nothing, OK stores the account and
// chooses Kannel, and the wizard moves between the two gateways' dialogs.

#include "wizard/KannelSettingsDlg.h"

#include "gateway/GatewayConfig.h"
#include "tests/support/RecordingDialogRunner.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/gateway/FakeGateway.h"
#include "tests/support/gateway/PrivateKannel.h"
#include "tests/wizard/WizardInstallation.h"
#include "wizard/AccountSettingsDlg.h"
#include "wizard/GatewaySwitch.h"
#include "wizard/RelvaneApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Dlg = CKannelSettingsDlg;

const QString kUser = QString::fromLatin1(PrivateKannel::kUser);
const QString kPassword = QString::fromLatin1(PrivateKannel::kPassword);

void click(const QWidget *dialog, int id)
{
    auto *button = dialog->findChild<QAbstractButton *>(CDialogTemplate::objectName(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

class KannelSettingsDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_install.writeAccount(QString::fromLatin1(FakeGateway::kUser), QString::fromLatin1(FakeGateway::kPassword),
                               QString::fromLatin1(FakeGateway::kApiId));
        m_dialog.prepareToOpen();
        m_dialog.show();
    }

    QLineEdit *edit(int id) const { return qobject_cast<QLineEdit *>(m_dialog.control(id)); }
    void fill(const QString &url, const QString &user, const QString &password) const
    {
        edit(Dlg::kUrlId)->setText(url);
        edit(Dlg::kUserId)->setText(user);
        edit(Dlg::kPasswordId)->setText(password);
        edit(Dlg::kFromId)->setText(QStringLiteral("Shop"));
    }
    MsgBoxRequest lastRequest() const { return m_responder.calls().last().request; }

    WizardInstallation m_install;
    RecordingResponder m_responder;
    RecordingDialogRunner m_dialogs;
    Dlg m_dialog{&m_dialogs};
};

} // namespace

TEST_F(KannelSettingsDlgTest, TestAsksKannelWithoutSendingAndOkStoresTheAccountAndChoosesKannel)
{
    if (!PrivateKannel::installed())
        GTEST_SKIP() << "Kannel is not installed (scripts/deps.sh installs it)";
    PrivateKannel kannel;
    QString error;
    ASSERT_TRUE(kannel.start(&error)) << error.toStdString();
    EXPECT_EQ(edit(Dlg::kUrlId)->text(), KannelSettings::kDefaultUrl);
    EXPECT_EQ(edit(Dlg::kPasswordId)->echoMode(), QLineEdit::Password);
    const QByteArray before = m_install.configBytes();

    const struct {
        const char *name;
        QString password;
        const char *heading;
        const char *message;
    } cases[] = {
        {"wrong password", QStringLiteral("wrong"), "Kannel Settings Failure", "Authorization failed for sendsms"},
        {"accepted", kPassword, "Kannel Settings Confirmed", "No message was sent."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fill(kannel.sendsmsUrl(), kUser, c.password);
        click(&m_dialog, Dlg::kTestId);
        ASSERT_FALSE(m_responder.calls().isEmpty());
        EXPECT_EQ(lastRequest().title, QStringLiteral("Kannel Configuration Wizard"));
        EXPECT_EQ(lastRequest().heading, QString::fromLatin1(c.heading));
        EXPECT_TRUE(lastRequest().message.contains(QString::fromLatin1(c.message))) << lastRequest().message.toStdString();
        EXPECT_TRUE(m_dialog.isVisible());
    }
    EXPECT_EQ(m_install.configBytes(), before) << "Test stores nothing";
    EXPECT_TRUE(kannel.sink().messages().isEmpty()) << "Test sends nothing";

    click(&m_dialog, Dlg::kOkId);
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    const GatewayConfig config(m_install.configPath());
    EXPECT_EQ(config.readGateway().value(), QStringLiteral("KNL"));
    const KannelSettings stored = config.readKannel().value();
    EXPECT_EQ(stored.url, kannel.sendsmsUrl());
    EXPECT_EQ(stored.user, kUser);
    EXPECT_EQ(stored.password, kPassword);
    EXPECT_EQ(stored.from, QStringLiteral("Shop"));
    EXPECT_FALSE(m_install.configBytes().contains(PrivateKannel::kPassword));
}

TEST_F(KannelSettingsDlgTest, IncompleteFieldsAndTheOtherGatewayStoreNothing)
{
    const QByteArray before = m_install.configBytes();
    fill(QStringLiteral("http://127.0.0.1:13013/cgi-bin/sendsms"), kUser, QString());
    for (int id : {Dlg::kTestId, Dlg::kOkId}) {
        click(&m_dialog, id);
        EXPECT_EQ(lastRequest().heading, QStringLiteral("Kannel Configuration Error"));
        EXPECT_TRUE(m_dialog.isVisible());
    }
    EXPECT_EQ(m_responder.calls().size(), 2);

    fill(QStringLiteral("http://127.0.0.1:13013/cgi-bin/sendsms"), kUser, kPassword);
    click(&m_dialog, Dlg::kClickatellId);
    EXPECT_EQ(m_dialog.result(), GatewaySwitch::kOtherGateway);
    EXPECT_EQ(m_install.configBytes(), before);
}

// The wizard opens the dialog of the gateway Config.xml names; each hands over to the
// other's, and the Clickatell account's OK chooses Clickatell again.
TEST_F(KannelSettingsDlgTest, TheWizardOpensTheConfiguredGatewaysDialogAndSwitches)
{
    m_dialog.hide();
    ASSERT_TRUE(GatewayConfig(m_install.configPath()).storeGateway(QStringLiteral("KNL")).ok());
    m_responder.setAnswers({2}); // no check after the Clickatell account's OK
    QStringList opened;
    QTimer driver;
    int ticks = 0;
    QObject::connect(&driver, &QTimer::timeout, [&opened, &ticks] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A wizard that goes astray is closed rather than left waiting.
        if (dialog && (++ticks > 1000 || opened.size() == 4)) {
            dialog->reject();
            return;
        }
        if (!dialog || (!opened.isEmpty() && opened.last() == dialog->windowTitle()))
            return;
        opened.append(dialog->windowTitle());
        if (opened.size() == 1)
            click(dialog, Dlg::kClickatellId);
        else if (opened.size() == 2)
            click(dialog, CAccountSettingsDlg::kKannelId);
        else if (opened.size() == 3)
            click(dialog, Dlg::kClickatellId);
        else
            click(dialog, CAccountSettingsDlg::kOkId);
    });
    driver.start(10);
    EXPECT_EQ(CRelvaneApp().initInstance(), 0);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Kannel Gateway Plugin"), QStringLiteral("Clickatell Gateway Plugin"),
                                   QStringLiteral("Kannel Gateway Plugin"), QStringLiteral("Clickatell Gateway Plugin")}));
    EXPECT_EQ(GatewayConfig(m_install.configPath()).readGateway().value(), QStringLiteral("CKL"));
}
