// The wizard with the main program's sending dialogs, end to end: the send dialog's
// "SMS &Carrier" button starts the staged wizard program through the production launcher
// and waits for it; the account stored through the wizard's dialog is what the send dialog
// then shows, and its Send reaches the fake gateway through the installed plug-in.

#include "gateway/SendSequence.h"
#include "messaging/dialogs/SendTextDlg.h"
#include "platform/process/WaitingProcessLauncher.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"
#include "tests/support/RecordingDialogRunner.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/SendNotes.h"
#include "tests/support/gateway/FakeGateway.h"
#include "tests/wizard/WizardCloser.h"
#include "tests/wizard/WizardInstallation.h"
#include "wizard/AccountSettingsDlg.h"

#include "messaging/SendJobStarter.h"
#include "messaging/SendMsgData.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>


namespace {

// The link's target, not the path the wizard is started by: linkStagedWizard() puts a link to it
// in the installation, while WizardCloser and wizardChildren() are given this path.
const QString kStagedWizard = QStringLiteral(VANTIRO_STAGE_DIR "/Plugins/CKL/clickatell");
constexpr int kPollMs = 20;
// Used twice over in the test that runs the wizard itself, once for opening and once for ending,
// so that test can wait up to 60 seconds. WizardCloser has its own default.
constexpr int kGiveUpMs = 30000;

// What the send job does with a record, on the calling thread: the send sequence with the
// proxy switched off.
class PluginJobStarter : public SendJobStarter
{
public:
    // The sequence has run to its end when this returns, so its result is already in sent and a
    // test needs no waiting of its own.
    void start(const CSendMsgData &data, CMsgBoxDlg &) override
    {
        SendSequence sequence(ConfigNames::kPluginCode, GetInstallPath());
        sequence.setProxy({false, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")});
        SendNotes notes;
        sent << sequence.run(PluginMessage::fromRecord(data), notes);
    }
    void startThroughOutbox(const CSendMsgData &, const OutboxDelivery &, CMsgBoxDlg &) override
    {
        // Not a fatal failure: the test runs on, and sent gets no entry for the call.
        ADD_FAILURE() << "the wizard's sends go at once";
    }
    // One entry for each start(), in call order, so comparing the list checks the number of sends
    // as well as their success.
    QList<bool> sent;
};

// Returns void because the ASSERT_ macros demand it. A failed one leaves this function only, and
// the calling test goes on.
void linkStagedWizard(const WizardInstallation &install)
{
    ASSERT_TRUE(QFile::exists(kStagedWizard)) << "not built: " << kStagedWizard.toStdString();
    ASSERT_TRUE(QDir().mkpath(install.dir() + QStringLiteral("/Plugins/CKL")));
    // QFile::link() does not create folders and fails if the name is already taken, hence the
    // mkpath() before it and a fresh installation for each test.
    ASSERT_TRUE(QFile::link(kStagedWizard, install.dir() + QStringLiteral("/Plugins/CKL/clickatell")));
}

// The widget must be a QAbstractButton, since the cast's result is used unchecked. Slots connected
// directly have run when click() returns; a disabled button ignores the click.
void click(QWidget *button)
{
    qobject_cast<QAbstractButton *>(button)->click();
}

} // namespace

TEST(WizardEndToEndTest, CarrierButtonStartsTheStagedWizardAndWaitsUntilItEnds)
{
    WizardInstallation install;
    linkStagedWizard(install);
    // The file's appearance is what tells the closer that the dialog is open. One left from before
    // would have the wizard signalled too early.
    ASSERT_FALSE(install.configExists());
    RecordingResponder responder;
    RecordingDialogRunner dialogs;
    PluginJobStarter jobs;
    WaitingProcessLauncher launcher;
    CSendTextDlg send({&jobs, &launcher, &dialogs});
    send.show();
    EXPECT_FALSE(send.isCarrierConfigured());

    // Must exist before the click, which comes back only once the wizard has ended; the closer
    // does its work from the event loop in the meantime. The lambda refers to install, which is
    // declared earlier and so outlives it.
    WizardCloser closer(kStagedWizard, [&install] { return install.configExists(); });
    click(send.control(CSendMsgDlgBase::CarrierButton));
    EXPECT_FALSE(closer.gaveUp());
    EXPECT_TRUE(closer.sawDialog());
    // This is the check of the waiting: a launcher that returned early would leave the wizard
    // among the children here.
    EXPECT_TRUE(wizardChildren(kStagedWizard).isEmpty());
    // Closed as Cancel closes it: the opening cycle's file, with no account in it.
    EXPECT_TRUE(install.configExists());
    EXPECT_TRUE(install.storedAccount().user.isEmpty());
    EXPECT_FALSE(send.isCarrierConfigured());
}

TEST(WizardEndToEndTest, StagedWizardEndsCleanlyWhenTheDesktopAsksIt)
{
    WizardInstallation install;
    linkStagedWizard(install);
    QProcess wizard;
    // A read from standard input then meets the end of the file at once instead of an open pipe.
    wizard.setStandardInputFile(QProcess::nullDevice());
    wizard.start(install.dir() + QStringLiteral("/Plugins/CKL/clickatell"), {});
    ASSERT_TRUE(wizard.waitForStarted());
    const QDeadlineTimer deadline(kGiveUpMs);
    // Ends in one of three ways: the file is there, the time is up, or the wizard has stopped
    // early. The assertion after the loop accepts only the first and prints the wizard's error
    // output for the others. qWait() keeps events running, which also keeps wizard.state() up to
    // date.
    while (!install.configExists() && !deadline.hasExpired() && wizard.state() == QProcess::Running)
        QTest::qWait(kPollMs);
    ASSERT_TRUE(install.configExists()) << wizard.readAllStandardError().toStdString();
    wizard.terminate();
    ASSERT_TRUE(wizard.waitForFinished(kGiveUpMs));
    // terminate() sends SIGTERM on Unix, and a process killed by a signal reports CrashExit.
    // NormalExit therefore shows that the wizard caught the signal and left by itself.
    EXPECT_EQ(wizard.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(wizard.exitCode(), 0);
}

TEST(WizardEndToEndTest, AccountStoredThroughTheWizardIsShownAndUsedByTheSendDialog)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    WizardInstallation install;
    install.linkPlugin();
    install.writeCklChildren(QByteArray()); // as installed: the plug-in listed, no account yet
    RecordingResponder responder;
    responder.setAnswers({1, 1}); // check the account now; then OK on the confirmation
    RecordingUrlOpener urls;
    RecordingDialogRunner dialogs;

    CAccountSettingsDlg wizard({&urls, &dialogs});
    wizard.prepareToOpen();
    wizard.show();
    const struct {
        int id;
        const char *text;
    } fields[] = {{CAccountSettingsDlg::kUserId, FakeGateway::kUser},
                  {CAccountSettingsDlg::kPasswordId, FakeGateway::kPassword},
                  {CAccountSettingsDlg::kApiIdId, FakeGateway::kApiId}};
    // Typed as key events rather than set with setText(), so the fields' own input handling takes
    // part.
    for (const auto &field : fields)
        QTest::keyClicks(wizard.control(field.id), QString::fromLatin1(field.text));
    click(wizard.control(CAccountSettingsDlg::kOkId));
    // Fatal, because the next line indexes the second call.
    ASSERT_EQ(responder.calls().size(), 2);
    EXPECT_EQ(responder.calls()[1].request.heading, QStringLiteral("Clickatell User Settings Confirmed"));
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    // rawText() joins the text of all elements nested in CKL, so the marker is found whichever
    // child holds it.
    EXPECT_TRUE(install.rawText(QStringLiteral("CKL")).contains(QStringLiteral("dp1:")));
    // Searches the whole file, not just the account's element, for the password in clear.
    EXPECT_FALSE(install.configBytes().contains(FakeGateway::kPassword));

    PluginJobStarter jobs;
    RecordingProcessLauncher launcher;
    CSendTextDlg send({&jobs, &launcher, &dialogs});
    send.show();
    EXPECT_TRUE(send.isCarrierConfigured());
    EXPECT_EQ(qobject_cast<QLineEdit *>(send.control(CSendMsgDlgBase::CarrierEdit))->text(),
              QStringLiteral("tester @ Clickatell"));
    QTest::keyClicks(send.control(CSendMsgDlgBase::RecipientsEdit), QStringLiteral("447700900001"));
    QTest::keyClicks(send.control(CSendTextDlg::MessageEdit), QStringLiteral("Hello"));
    click(send.control(CSendMsgDlgBase::SendButton));
    // Exactly one send, and a successful one: a second send or a false entry makes the lists
    // differ.
    EXPECT_EQ(jobs.sent, QList<bool>{true});
    const QList<GatewayRequest> requests = gateway.requests(QStringLiteral("sendmsg"));
    // Fatal for the same reason as above: requests[0] needs an entry.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].field(QStringLiteral("user")), QStringLiteral("tester"));
    EXPECT_EQ(requests[0].field(QStringLiteral("to")), QStringLiteral("447700900001"));
    EXPECT_EQ(gateway.deliveries().size(), 1);
}
