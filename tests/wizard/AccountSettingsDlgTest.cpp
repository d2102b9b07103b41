// The account dialog under the offscreen platform, with the recording responder, URL
// opener and dialog runner, against the fake gateway through the staged component.

#include "wizard/AccountSettingsDlg.h"

#include "tests/support/RecordingDialogRunner.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/gateway/FakeGateway.h"
#include "tests/wizard/WizardInstallation.h"
#include "wizard/CreditsPage.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Dlg = CAccountSettingsDlg;

const QString kTitle = QStringLiteral("Clickatell Configuration Wizard");
// The account typed or stored in these tests is built from the constants of the fake gateway
// itself, so a login succeeds unless a test changes a value.
const QString kUser = QString::fromLatin1(FakeGateway::kUser);
const QString kPassword = QString::fromLatin1(FakeGateway::kPassword);
const QString kApiId = QString::fromLatin1(FakeGateway::kApiId);
const QString kEmptyQuestion = QStringLiteral("All entries are empty, Do you want to remove Clickatell User Settings "
                                              "and un-configure Clickatell Gateway from Vantiro?");
const QString kCheckQuestion = QStringLiteral("Would you like to check your clickatell user settings now?");
// This text and the next are only the beginnings of messages: the error that occurred follows
// them, so the tests compare with startsWith.
const QString kProxyFailure = QStringLiteral(
    "Please check your Internet (proxy) settings. The following error occured while retrieving your SMS balance: ");
const QString kLoginFailure = QStringLiteral(
    "Please check your Login information. The following error occured while retrieving your SMS balance: ");

// Each test gets its own gateway, installation and recorders. Message boxes are answered and
// recorded by the responder, other dialogs by the runner, and web pages by the URL opener, so a
// click runs to its end without a user and the test then reads what was recorded.
class AccountSettingsDlgTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a gateway
    // that is not listening.
    void SetUp() override { ASSERT_TRUE(m_gateway.isListening()); }

    // The stored direct connection and, unless told otherwise, the fake gateway's account.
    void writeAccount(const QString &user = kUser, const QString &password = kPassword, const QString &apiId = kApiId)
    {
        m_install.writeAccount(user, password, apiId);
    }

    // Reads the stored settings into a new dialog, so a test must write the account, proxy or
    // damaged file first. The dialog is shown, not executed, so control returns to the test. The
    // reference stays valid until the next call or the end of the test.
    Dlg &open()
    {
        m_dialog = std::make_unique<Dlg>(Dlg::Seams{&m_urls, &m_dialogs});
        m_dialog->prepareToOpen();
        m_dialog->show();
        return *m_dialog;
    }

    // The id must belong to a line edit; for another kind of control the cast gives null, and the
    // callers use the result unchecked.
    QLineEdit *edit(int id) const { return qobject_cast<QLineEdit *>(m_dialog->control(id)); }
    // The click handler runs before this returns, so answers have to be set beforehand and the
    // results can be checked straight afterwards.
    void click(int id) const { qobject_cast<QAbstractButton *>(m_dialog->control(id))->click(); }
    void fill(const QString &user, const QString &password, const QString &apiId) const
    {
        edit(Dlg::kUserId)->setText(user);
        edit(Dlg::kPasswordId)->setText(password);
        edit(Dlg::kApiIdId)->setText(apiId);
    }

    // The list covers the whole test, including anything reported while opening, and keeps
    // growing; tests with several clicks therefore index from the count they noted earlier.
    QList<MsgBoxRequest> requests() const
    {
        QList<MsgBoxRequest> list;
        for (const RecordingResponder::Call &call : m_responder.calls())
            list << call.request;
        return list;
    }

    // Both conditions are needed: Cancel also hides the dialog, but leaves Rejected as its result.
    bool closed() const { return !m_dialog->isVisible() && m_dialog->result() == QDialog::Accepted; }

    FakeGateway m_gateway;
    WizardInstallation m_install;
    RecordingResponder m_responder;
    RecordingUrlOpener m_urls;
    RecordingDialogRunner m_dialogs;
    // Declared last, so it is destroyed first, while the URL opener and dialog runner it holds
    // pointers to still exist.
    std::unique_ptr<Dlg> m_dialog;
};

// Title and layout are the same for every request checked here, so callers pass only what varies.
// In these tests 152 with picture 103 goes with the questions, and 150 with the reports: picture
// 100 for success, 101 for failure, 104 for fields left empty.
void expectRequest(const MsgBoxRequest &request, const QString &heading, const QString &message, int buttons,
                   int picture)
{
    EXPECT_EQ(request.title, kTitle);
    EXPECT_EQ(request.heading, heading);
    EXPECT_EQ(request.message, message);
    EXPECT_EQ(request.buttons, buttons);
    EXPECT_EQ(request.picture, picture);
    EXPECT_EQ(request.layout, MsgBoxLayout::Wizard);
}

} // namespace

TEST_F(AccountSettingsDlgTest, OpeningShowsTheStoredAccountWithThePasswordMasked)
{
    writeAccount();
    open();
    EXPECT_EQ(edit(Dlg::kUserId)->text(), kUser);
    // text() returns the real password even though the field displays a mask, so the echo mode
    // needs its own check.
    EXPECT_EQ(edit(Dlg::kPasswordId)->text(), kPassword);
    EXPECT_EQ(edit(Dlg::kPasswordId)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit(Dlg::kApiIdId)->text(), kApiId);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Clickatell Gateway Plugin"));
    EXPECT_FALSE(m_dialog->windowIcon().isNull());
    EXPECT_TRUE(m_responder.calls().isEmpty());
}

TEST_F(AccountSettingsDlgTest, FieldsStopAt25Characters)
{
    open();
    for (int id : {Dlg::kUserId, Dlg::kPasswordId, Dlg::kApiIdId}) {
        // One character more than the limit is typed, and the last is dropped: 26 go in, 25
        // remain.
        QTest::keyClicks(edit(id), QString(26, QLatin1Char('x')));
        EXPECT_EQ(edit(id)->text().size(), 25) << id;
    }
}

TEST_F(AccountSettingsDlgTest, AllFieldsEmptyAnsweredNoChangesNothing)
{
    writeAccount(QString(), QString(), QString());
    open();
    // Taken after opening, so the comparison covers only what OK does. Comparing bytes would also
    // reveal a file rewritten with the same values.
    const QByteArray before = m_install.configBytes();
    // Throughout these tests 1 answers Yes and 2 answers No.
    m_responder.setAnswers({2});
    click(Dlg::kOkId);
    ASSERT_EQ(requests().size(), 1);
    expectRequest(requests()[0], QStringLiteral("Clickatell Configuration Settings"), kEmptyQuestion, 152, 103);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_install.configBytes(), before);
}

TEST_F(AccountSettingsDlgTest, AllFieldsEmptyAnsweredYesEmptiesTheAccountAndCloses)
{
    writeAccount();
    open();
    fill(QString(), QString(), QString());
    m_responder.setAnswers({1});
    click(Dlg::kOkId);
    // Removing the account takes a single question: the offer to check the settings does not
    // follow, and the gateway is not contacted.
    EXPECT_EQ(requests().size(), 1);
    EXPECT_TRUE(closed());
    const WizardInstallation::Account stored = m_install.storedAccount();
    EXPECT_TRUE(stored.user.isEmpty() && stored.password.isEmpty() && stored.apiId.isEmpty());
    // The values are emptied but their elements stay in the file.
    EXPECT_TRUE(m_install.configBytes().contains("<UserName") && m_install.configBytes().contains("<APIID"));
    EXPECT_TRUE(m_gateway.requests().isEmpty());
}

TEST_F(AccountSettingsDlgTest, AnEmptyFieldIsRefusedByOkAndBalanceWithoutStoring)
{
    // The stored account differs from the typed one in all three values, so storing any of them
    // would change the bytes compared at the end.
    writeAccount(QStringLiteral("old"), QStringLiteral("old-pw"), QStringLiteral("1"));
    open();
    const QByteArray before = m_install.configBytes();
    for (int button : {Dlg::kOkId, Dlg::kBalanceId}) {
        // Requests from the first button are still in the list when the second is clicked, so this
        // count gives the index of the new one.
        const qsizetype first = requests().size();
        fill(kUser, QString(), kApiId);
        click(button);
        ASSERT_EQ(requests().size(), first + 1) << button;
        expectRequest(requests()[first], QStringLiteral("Clickatell Configuration Error"),
                      QStringLiteral("Please enter valid values in all three fields"), 150, 104);
        EXPECT_TRUE(m_dialog->isVisible());
    }
    EXPECT_EQ(m_install.configBytes(), before);
    EXPECT_TRUE(m_gateway.requests().isEmpty());
}

TEST_F(AccountSettingsDlgTest, OkStoresTheAccountProtectedAndNoToTheCheckEndsWithoutTheGateway)
{
    open();
    fill(kUser, kPassword, kApiId);
    m_responder.setAnswers({2});
    click(Dlg::kOkId);
    ASSERT_EQ(requests().size(), 1);
    expectRequest(requests()[0], QStringLiteral("Confirm Clickatell User Settings"), kCheckQuestion, 152, 103);
    EXPECT_TRUE(closed());
    const WizardInstallation::Account stored = m_install.storedAccount();
    EXPECT_EQ(stored.user, kUser);
    EXPECT_EQ(stored.password, kPassword);
    EXPECT_EQ(stored.apiId, kApiId);
    // The raw file text carries the protected form with its prefix, while storedAccount above
    // gives back the readable password. The next check makes sure the plain password appears
    // nowhere in the file.
    EXPECT_TRUE(m_install.rawText(QStringLiteral("Password")).startsWith(QStringLiteral("dp1:")));
    EXPECT_FALSE(m_install.configBytes().contains(kPassword.toUtf8()));
    EXPECT_TRUE(m_gateway.requests().isEmpty());
}

TEST_F(AccountSettingsDlgTest, OkWithASuccessfulCheckReportsTheBalanceAndCloses)
{
    open();
    fill(kUser, kPassword, kApiId);
    // The first answer accepts the check, the second dismisses the report of its result. Request 0
    // is therefore the question and request 1 the balance.
    m_responder.setAnswers({1, 1});
    click(Dlg::kOkId);
    ASSERT_EQ(requests().size(), 2);
    expectRequest(requests()[1], QStringLiteral("Clickatell User Settings Confirmed"),
                  QStringLiteral("You have successfull configured your Clickatell account, and You have 50 Credits left"),
                  150, 100);
    EXPECT_TRUE(closed());
}

TEST_F(AccountSettingsDlgTest, OkWhoseCheckFailsAtTheProxyKeepsTheStoredAccountAndStaysOpen)
{
    // With these proxy values the check fails before anything reaches the gateway, as the empty
    // request list at the end shows.
    m_install.writeProxy({QStringLiteral("Custom"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                          QStringLiteral("NULL"), QStringLiteral("NULL")});
    open();
    fill(QStringLiteral("newuser"), kPassword, kApiId);
    m_responder.setAnswers({1, 1});
    click(Dlg::kOkId);
    ASSERT_EQ(requests().size(), 2);
    EXPECT_EQ(requests()[1].heading, QStringLiteral("Clickatell User Settings Failure"));
    EXPECT_TRUE(requests()[1].message.startsWith(kProxyFailure)) << requests()[1].message.toStdString();
    // Something must follow the fixed beginning, namely the error itself.
    EXPECT_GT(requests()[1].message.size(), kProxyFailure.size());
    EXPECT_EQ(requests()[1].picture, 101);
    EXPECT_TRUE(m_dialog->isVisible());
    // Storing comes before the check, so the new user name stays in the file even though the check
    // failed and the dialog remained open.
    EXPECT_EQ(m_install.storedAccount().user, QStringLiteral("newuser"));
    EXPECT_TRUE(m_gateway.requests().isEmpty());
}

TEST_F(AccountSettingsDlgTest, BalanceReportsWithoutStoringAndStaysOpen)
{
    writeAccount();
    open();
    const struct {
        const char *password;
        QString heading;
        QString message;
        int picture;
    } cases[] = {
        {FakeGateway::kPassword, QStringLiteral("Clickatell Balance Inquiry"), QStringLiteral("You have 50 Credits left"),
         100},
        {"wrong", QStringLiteral("Clickatell Balance Inquiry Failure"), kLoginFailure, 101},
    };
    // The balance is asked for with the typed values, not the stored ones. In the first case both
    // passwords are the same; the second, typed as "wrong" while kPassword stays in the file, is
    // the one that shows nothing was stored.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.password);
        const qsizetype first = requests().size();
        fill(kUser, QString::fromLatin1(c.password), kApiId);
        click(Dlg::kBalanceId);
        ASSERT_EQ(requests().size(), first + 1);
        const MsgBoxRequest request = requests()[first];
        EXPECT_EQ(request.heading, c.heading);
        EXPECT_TRUE(request.message.startsWith(c.message)) << request.message.toStdString();
        EXPECT_EQ(request.picture, c.picture);
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_EQ(m_install.storedAccount().password, kPassword);
    }
}

TEST_F(AccountSettingsDlgTest, EmptyBalanceAfterALoginIsReportedAsALoginFailure)
{
    writeAccount();
    // Only the balance request is made to fail, with HTTP status 503; the login before it still
    // succeeds. The message nevertheless uses the login wording, not the proxy wording.
    m_gateway.scriptFault(QStringLiteral("getbalance"), GatewayFault::httpStatus(503));
    open();
    click(Dlg::kBalanceId);
    ASSERT_EQ(requests().size(), 1);
    EXPECT_EQ(requests()[0].heading, QStringLiteral("Clickatell Balance Inquiry Failure"));
    EXPECT_TRUE(requests()[0].message.startsWith(kLoginFailure));
}

TEST_F(AccountSettingsDlgTest, MissingComponentShowsTheReasonPlainlyThenTheConnectionFailure)
{
    writeAccount();
    m_install.removeComponent();
    open();
    QString plainText;
    // The reason arrives in an ordinary QMessageBox through the dialog runner, not through the
    // responder, so its text has to be picked up while the runner has the dialog in hand.
    m_dialogs.setInspector([&plainText](QDialog &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            plainText = box->text();
    });
    click(Dlg::kBalanceId);
    EXPECT_EQ(m_dialogs.titles(), QList<QString>{QStringLiteral("Clickatell Gateway Plugin")});
    EXPECT_FALSE(plainText.isEmpty());
    // The responder sees only the connection failure; the plain box before it is not counted here.
    ASSERT_EQ(requests().size(), 1);
    expectRequest(requests()[0], QStringLiteral("Clickatell Balance Inquiry Failure"),
                  QStringLiteral("An error occured while connecting to Clickatell, please contact your vendor for "
                                 "further support"),
                  150, 101);
}

TEST_F(AccountSettingsDlgTest, UnloadAfterYesEmptiesTheAccountAndCloses)
{
    writeAccount();
    open();
    // Declined first: the dialog stays open and the account is untouched. The same button is then
    // clicked again and accepted, which makes the removal request number 1 in the list.
    m_responder.setAnswers({2});
    click(Dlg::kUnloadId);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_install.storedAccount().user, kUser);

    m_responder.setAnswers({1});
    click(Dlg::kUnloadId);
    ASSERT_EQ(requests().size(), 2);
    expectRequest(requests()[1], QStringLiteral("Clickatell Configurations Removal"),
                  QStringLiteral("Are you sure you want to remove Clickatell User Settings and un-configure "
                                 "Clickatell Gateway from Vantiro?"),
                  152, 103);
    EXPECT_TRUE(closed());
    // Closing only hides the dialog, which the fixture still owns, so its fields can be read
    // afterwards.
    EXPECT_EQ(edit(Dlg::kUserId)->text(), QString());
    const WizardInstallation::Account stored = m_install.storedAccount();
    EXPECT_TRUE(stored.user.isEmpty() && stored.password.isEmpty() && stored.apiId.isEmpty());
}

TEST_F(AccountSettingsDlgTest, UnreadableFileIsReportedOnceAndOkSaysNothingWasStored)
{
    m_install.writeUnreadableConfig();
    const QByteArray before = m_install.configBytes();
    open();
    // The report comes from opening alone, before any button is clicked.
    ASSERT_EQ(requests().size(), 1);
    EXPECT_EQ(requests()[0].buttons, 150);
    EXPECT_EQ(requests()[0].picture, 101);
    // The message shows the path with the separators of the platform, so the expected path is
    // converted the same way.
    EXPECT_TRUE(requests()[0].message.contains(QDir::toNativeSeparators(m_install.configPath())))
        << requests()[0].message.toStdString();

    fill(kUser, kPassword, kApiId);
    click(Dlg::kOkId);
    // OK adds exactly one request, the refusal; the question about checking the settings is not
    // asked when nothing could be stored.
    ASSERT_EQ(requests().size(), 2);
    EXPECT_TRUE(requests()[1].message.startsWith(QStringLiteral("Your Clickatell User Settings were not stored")));
    EXPECT_EQ(requests()[1].picture, 101);
    EXPECT_TRUE(m_dialog->isVisible());
    // The unreadable file is left byte for byte as it was, not replaced by a new one holding the
    // typed account.
    EXPECT_EQ(m_install.configBytes(), before);
}

TEST_F(AccountSettingsDlgTest, GetMoreCreditsOpensTheConfiguredWebPageOnly)
{
    const QString ini = CreditsPage::settingsPath(m_install.dir());
    QDir().mkpath(QFileInfo(ini).absolutePath());
    // A web address from the settings is used as it stands. A missing file, a file: address and
    // text that is no address all lead to the default page.
    const struct {
        const char *setting; // null: no settings file
        const char *opened;
    } cases[] = {
        {nullptr, CreditsPage::kDefaultAddress},
        {"https://credits.example/buy?x=1", "https://credits.example/buy?x=1"},
        {"file:///etc/passwd", CreditsPage::kDefaultAddress},
        {"not a url at all", CreditsPage::kDefaultAddress},
    };
    // Opened once for all cases: the settings file changes between clicks, so the address has to
    // be read at each click and not kept from opening.
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(none)");
        // Removes the file of the previous case, so that a case without a setting really has none.
        QFile::remove(ini);
        if (c.setting) {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("[Wizard]\nCreditsUrl=") + c.setting + "\n");
        }
        click(Dlg::kCreditsId);
        ASSERT_FALSE(m_urls.opened().isEmpty());
        // Opened addresses accumulate over the loop; the last one belongs to this click.
        EXPECT_EQ(m_urls.opened().constLast(), QUrl(QString::fromLatin1(c.opened)));
        EXPECT_TRUE(m_dialog->isVisible());
    }
}

TEST_F(AccountSettingsDlgTest, ButtonsAndTheAboutEntryRunTheirDialogs)
{
    open();
    // With this policy Qt builds the context menu from the widget's own actions, so the About
    // entry must be among them to appear there.
    EXPECT_EQ(m_dialog->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(m_dialog->actions().contains(m_dialog->aboutAction()));
    EXPECT_EQ(m_dialog->aboutAction()->text(), QStringLiteral("&About Clickatell Plugin..."));
    EXPECT_EQ(m_dialog->aboutAction()->shortcut(), QKeySequence(Qt::Key_F1));
    m_dialog->aboutAction()->trigger();
    click(Dlg::kVoucherId);
    click(Dlg::kProxyId);
    // Titles are recorded in the order the dialogs ran: the About entry, the voucher button, then
    // the proxy button.
    EXPECT_EQ(m_dialogs.titles(), (QList<QString>{QStringLiteral("About Clickatell SMS Gateway Plugin"),
                                                 QStringLiteral("Clickatell Gateway Plugin"),
                                                 QStringLiteral("Vantiro Configuration Wizard")}));
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(AccountSettingsDlgTest, CancelStoresNothing)
{
    writeAccount();
    open();
    // The values typed next differ from the stored account, so any storing by Cancel would change
    // these bytes.
    const QByteArray before = m_install.configBytes();
    fill(QStringLiteral("other"), QStringLiteral("x"), QStringLiteral("1"));
    click(Dlg::kCancelId);
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_install.configBytes(), before);
}

TEST_F(AccountSettingsDlgTest, VoucherIsRedeemedWithTheAccountLastTaken)
{
    writeAccount();
    // The fake account starts with 50 credits, so redeeming this voucher of 25 brings it to 75.
    m_gateway.addVoucher(QStringLiteral("1111-2222-3333-4444"), 25);
    open();
    // Typed but not taken: redemption uses the account read at opening.
    edit(Dlg::kPasswordId)->setText(QStringLiteral("not-taken"));
    EXPECT_TRUE(m_dialog->RedeemVoucher(QStringLiteral("1111-2222-3333-4444")));
    ASSERT_EQ(requests().size(), 1);
    expectRequest(requests()[0], QStringLiteral("Clickatell Voucher Validation"),
                  QStringLiteral("Your Clickatell Voucher is successfully redeemed"), 150, 100);
    EXPECT_EQ(m_gateway.balance(kUser), 75);

    // The same voucher a second time is refused by the gateway: the call returns false, the error
    // follows the fixed text, and the balance stays at 75 instead of rising to 100.
    EXPECT_FALSE(m_dialog->RedeemVoucher(QStringLiteral("1111-2222-3333-4444")));
    ASSERT_EQ(requests().size(), 2);
    EXPECT_EQ(requests()[1].heading, QStringLiteral("Clickatell Voucher Validation Failure"));
    EXPECT_TRUE(requests()[1].message.startsWith(QStringLiteral(
        "Please check your Clickatell Voucher Information. The following error occured while connceting to "
        "Clickatell: ")));
    EXPECT_EQ(m_gateway.balance(kUser), 75);
}
