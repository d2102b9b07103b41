// The account operations against the fake gateway, through the staged SMS
// component: what each step asks, what it answers, and what it logs.

#include "gateway/GatewayAccess.h"
#include "shared/ConfigFileLocation.h"

#include "tests/support/gateway/FakeGateway.h"
#include "tests/support/UnprivilegedRun.h"
#include "tests/support/gateway/ForwardProxy.h"
#include "tests/wizard/WizardInstallation.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The account the fake gateway accepts. Its balance starts at 50, which the balance tests read
// back as the text "50" and the voucher test raises to 75.
const QString kUser = QString::fromLatin1(FakeGateway::kUser);
const QString kPassword = QString::fromLatin1(FakeGateway::kPassword);
const QString kApiId = QString::fromLatin1(FakeGateway::kApiId);
const QString kToken = QStringLiteral("1111-2222-3333-4444");
// Whole log lines, compared letter by letter. A balance query that succeeds writes these three in
// this order: connected, proxy applied, authenticated.
const QString kConnected = QStringLiteral("CKL:Clickatell GPD Initialization Successful using ProgID 'SMS_COMAPI.SMS'");
const QString kProxyApplied = QStringLiteral("CKL:ConfiguringProxy was successful");
const QString kAuthenticated = QStringLiteral("CKL:Authentication successful");

// GoogleTest builds a new fixture for each test, so scripted faults, stored proxies and notices do
// not carry over from one test to the next. The gateway is declared first and is therefore built
// before the installation and destroyed after it.
class GatewayAccessTest : public ::testing::Test
{
protected:
    // Stores a "No" proxy section, so a test that writes no other one connects directly. A failed
    // assertion here keeps the test body from running at all.
    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        m_install.writeProxy({QStringLiteral("No"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                              QStringLiteral("NULL"), QStringLiteral("NULL")});
    }

    // The callback captures the fixture and appends each notice to m_notices, so the returned
    // object must not outlive the test. The tests keep it in a local variable.
    CGatewayAccess makeAccess() { return CGatewayAccess([this](const QString &reason) { m_notices << reason; }); }

    FakeGateway m_gateway;
    WizardInstallation m_install;
    QStringList m_notices;
};

} // namespace

TEST_F(GatewayAccessTest, BalanceOfAValidAccountIsTheGatewaysCreditText)
{
    CGatewayAccess access = makeAccess();
    ASSERT_TRUE(access.Connect());
    ASSERT_TRUE(access.ApplyProxy());
    EXPECT_EQ(access.GetBalance(kUser, kPassword, kApiId), QStringLiteral("50"));
    // The whole list is compared, so one extra line would fail the test. logText() below holds
    // just the latest line, while the wizard log gathers them all.
    EXPECT_EQ(m_install.wizardLog(), (QStringList{kConnected, kProxyApplied, kAuthenticated}));
    EXPECT_EQ(access.logText(), kAuthenticated);
    EXPECT_TRUE(m_notices.isEmpty());
}

TEST_F(GatewayAccessTest, RefusedLoginGivesNoBalanceAndLogsTheGatewaysReasonButNoPassword)
{
    CGatewayAccess access = makeAccess();
    ASSERT_TRUE(access.Connect() && access.ApplyProxy());
    const QString wrong = QStringLiteral("wrong-pass");
    EXPECT_EQ(access.GetBalance(kUser, wrong, kApiId), QString());
    EXPECT_FALSE(access.GetErrorText().isEmpty());
    // The line is copied out because the checks below use it repeatedly. It must open with the
    // fixed prefix and close with the description and number that the object itself reports, which
    // run together without a separator.
    const QString line = m_install.wizardLog().constLast();
    EXPECT_TRUE(line.startsWith(QStringLiteral("CKL:Authentication failed  -- Error = ERR: "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("Error Description : ") + access.GetErrorText() +
                              QStringLiteral("Error No : ") + access.errorNumber()))
        << line.toStdString();
    // A refused login ends the operation before the balance is asked for, so the gateway must have
    // seen no such request.
    EXPECT_TRUE(m_gateway.requests(QStringLiteral("getbalance")).isEmpty());
    for (const QString &logged : m_install.wizardLog())
        EXPECT_FALSE(logged.contains(wrong) || logged.contains(kPassword)) << logged.toStdString();
}

TEST_F(GatewayAccessTest, EmptyBalanceAfterASuccessfulLoginLogsOnlyTheLogin)
{
    // The fault hits the balance request alone. The login before it succeeds, so the empty result
    // comes from the second step, and that step adds no log line after the login's.
    m_gateway.scriptFault(QStringLiteral("getbalance"), GatewayFault::httpStatus(503));
    CGatewayAccess access = makeAccess();
    ASSERT_TRUE(access.Connect() && access.ApplyProxy());
    EXPECT_EQ(access.GetBalance(kUser, kPassword, kApiId), QString());
    EXPECT_EQ(m_install.wizardLog().constLast(), kAuthenticated);
}

TEST_F(GatewayAccessTest, WithoutAProxySectionTheDefaultIsWrittenAndTheConnectionIsDirect)
{
    // An empty Proxy replaces the section SetUp stored with none. The forward proxy listens but is
    // not named in the configuration, so any target it recorded would show that a request had
    // taken the wrong way.
    m_install.writeProxy({});
    ForwardProxy proxy;
    ASSERT_TRUE(proxy.listen());
    CGatewayAccess access = makeAccess();
    ASSERT_TRUE(access.Connect());
    ASSERT_TRUE(access.ApplyProxy());
    const WizardInstallation::Proxy stored = m_install.storedProxy();
    EXPECT_EQ(stored.type, QStringLiteral("No"));
    // Checked on the raw text, since the file must hold the word NULL itself and not an empty
    // element.
    EXPECT_EQ(m_install.rawText(QStringLiteral("Name")), QStringLiteral("NULL"));
    EXPECT_EQ(access.GetBalance(kUser, kPassword, kApiId), QStringLiteral("50"));
    EXPECT_TRUE(proxy.targets().isEmpty());
}

TEST_F(GatewayAccessTest, AnyTypeButNoGoesThroughTheStoredProxy)
{
    ForwardProxy proxy;
    ASSERT_TRUE(proxy.listen());
    // Two spellings that are not "No" stand for all other types; both must use the stored host,
    // port and login.
    for (const char *type : {"ie", "Custom"}) {
        SCOPED_TRACE(type);
        m_install.writeProxy({QString::fromLatin1(type), QStringLiteral("127.0.0.1"),
                              QString::number(proxy.port()), QStringLiteral("puser"), QStringLiteral("ppass")});
        // One proxy serves both passes and its list of targets keeps growing, so the second pass
        // has to be measured against the count the first one left. A check for a non-empty list
        // would pass without any new request.
        const qsizetype before = proxy.targets().size();
        CGatewayAccess access = makeAccess();
        ASSERT_TRUE(access.Connect() && access.ApplyProxy());
        EXPECT_EQ(access.GetBalance(kUser, kPassword, kApiId), QStringLiteral("50"));
        EXPECT_GT(proxy.targets().size(), before);
    }
}

TEST_F(GatewayAccessTest, RefusedProxyFailsWithTheComponentsReason)
{
    // A proxy that is switched on with a port but with NULL for its host, which the component
    // turns down when the settings are applied.
    m_install.writeProxy({QStringLiteral("Custom"), QStringLiteral("NULL"), QStringLiteral("3128"),
                          QStringLiteral("NULL"), QStringLiteral("NULL")});
    CGatewayAccess access = makeAccess();
    ASSERT_TRUE(access.Connect());
    EXPECT_FALSE(access.ApplyProxy());
    EXPECT_FALSE(access.GetErrorText().isEmpty());
    EXPECT_TRUE(access.logText().startsWith(QStringLiteral("CKL:ConfiguringProxy failed  -- Error = ERR: ")))
        << access.logText().toStdString();
}

// A Config.xml that is no usable document reads as an empty one: the default section
// applies, the connection is direct and the operation goes on; the file is left as it is.
TEST_F(GatewayAccessTest, AConfigurationThatIsNoDocumentIsLeftAloneAndTheConnectionIsDirect)
{
    m_install.writeUnreadableConfig();
    // Taken after the unusable text is in place. The comparison at the end then shows that no
    // default section was written over it, unlike the case of a readable file without a section.
    const QByteArray before = m_install.configBytes();
    ForwardProxy proxy;
    ASSERT_TRUE(proxy.listen());
    CGatewayAccess access = makeAccess();
    ASSERT_TRUE(access.Connect());
    EXPECT_TRUE(access.ApplyProxy()) << access.GetErrorText().toStdString();
    EXPECT_EQ(access.GetBalance(kUser, kPassword, kApiId), QStringLiteral("50"));
    EXPECT_TRUE(proxy.targets().isEmpty());
    EXPECT_EQ(m_install.wizardLog(), (QStringList{kConnected, kProxyApplied, kAuthenticated}));
    EXPECT_EQ(m_install.configBytes(), before);
}

// A Config.xml that cannot be opened for reading fails the proxy step and says so; one
// that is only read-only serves, a missing proxy section then going to the user's copy.
TEST_F(GatewayAccessTest, AnUnreadableFileFailsTheProxyStepAndAReadOnlyOneServes)
{
    // File modes do not hold back a privileged user, so the rows below mean something only where
    // they bind. When this answers true the body ends here.
    if (UnprivilegedRun::elsewhere())
        return;
    // No user copy may exist yet, or the check at the end of the loop could find one that the loop
    // did not cause.
    ASSERT_FALSE(QFile::exists(ConfigFileLocation::userCopyOf(m_install.configPath())));
    // Owner-write alone takes reading away, and owner-read alone takes writing away. The text in
    // says is looked at only in rows where applied is false.
    const struct {
        const char *name;
        bool section;
        QFile::Permissions mode;
        bool applied;
        const char *says;
    } cases[] = {
        {"unreadable", true, QFile::WriteOwner, false, "cannot be read"},
        {"read-only with a section", true, QFile::ReadOwner, true, ""},
        {"read-only without a section", false, QFile::ReadOwner, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.section)
            m_install.writeProxy({QStringLiteral("No"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                                  QStringLiteral("NULL"), QStringLiteral("NULL")});
        else
            m_install.writeProxy({});
        // The file has to be readable for its bytes to be captured, so the mode under test is set
        // only after that.
        QFile::setPermissions(m_install.configPath(), QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = m_install.configBytes();
        ASSERT_TRUE(QFile::setPermissions(m_install.configPath(), c.mode));
        CGatewayAccess access = makeAccess();
        ASSERT_TRUE(access.Connect());
        EXPECT_EQ(access.ApplyProxy(), c.applied);
        if (c.applied) {
            EXPECT_EQ(access.GetBalance(kUser, kPassword, kApiId), QStringLiteral("50"));
        } else {
            EXPECT_TRUE(access.GetErrorText().contains(QString::fromLatin1(c.says))) << access.GetErrorText().toStdString();
            EXPECT_TRUE(access.GetErrorText().contains(m_install.configPath())) << access.GetErrorText().toStdString();
        }
        // Access is given back before the bytes are compared, as the first row's file could not be
        // read otherwise, and the next pass has to write its own section.
        QFile::setPermissions(m_install.configPath(), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(m_install.configBytes(), before);
        QFile copy(ConfigFileLocation::userCopyOf(m_install.configPath()));
        // True only for the third row, where the proxy step succeeds and no section was there. In
        // the other two the copy must be absent or lack the default section.
        EXPECT_EQ(copy.open(QIODevice::ReadOnly) && copy.readAll().contains("<proxy Type=\"No\""), c.applied && !c.section);
        // Removed so that a copy made in one pass cannot satisfy or spoil the check of the next.
        copy.remove();
    }
}

TEST_F(GatewayAccessTest, VoucherIsPaidOnceAndCredited)
{
    m_gateway.addVoucher(kToken, 25);
    CGatewayAccess access = makeAccess();
    ASSERT_TRUE(access.Connect() && access.ApplyProxy());
    EXPECT_TRUE(access.PayVoucher(kToken, kUser, kPassword, kApiId));
    EXPECT_EQ(m_gateway.balance(kUser), 75);
    // mid(2) skips the connection and proxy lines, leaving what the payment itself logged: its own
    // login, then the success.
    EXPECT_EQ(m_install.wizardLog().mid(2),
              (QStringList{kAuthenticated, QStringLiteral("CKL:Token pay successful")}));

    // The same token again: the gateway refuses it, so the balance stays at 50 + 25 = 75 and is
    // not raised to 100.
    EXPECT_FALSE(access.PayVoucher(kToken, kUser, kPassword, kApiId));
    EXPECT_EQ(m_gateway.balance(kUser), 75);
    EXPECT_TRUE(access.logText().startsWith(QStringLiteral("CKL:Toke pay failed  -- Error = ERR: ")))
        << access.logText().toStdString();
    EXPECT_FALSE(access.GetErrorText().isEmpty());
}

TEST_F(GatewayAccessTest, VoucherWithARefusedLoginIsNotPaid)
{
    m_gateway.addVoucher(kToken, 25);
    CGatewayAccess access = makeAccess();
    ASSERT_TRUE(access.Connect() && access.ApplyProxy());
    EXPECT_FALSE(access.PayVoucher(kToken, kUser, QStringLiteral("nope"), kApiId));
    EXPECT_TRUE(access.logText().startsWith(QStringLiteral("CKL:Authentication failed  -- Error = ")));
    // The login comes before the payment, so with a wrong password the token never reaches the
    // gateway and stays unspent.
    EXPECT_TRUE(m_gateway.requests(QStringLiteral("token_pay")).isEmpty());
}

TEST_F(GatewayAccessTest, MissingComponentIsLoggedAndShownAndNothingElseRuns)
{
    m_install.removeComponent();
    CGatewayAccess access = makeAccess();
    EXPECT_FALSE(access.Connect());
    // Asserted, not just expected, because the lines below index the first notice.
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_FALSE(m_notices[0].isEmpty());
    EXPECT_EQ(m_install.wizardLog(),
              QStringList{QStringLiteral("CKL:Error initializing Clickatell GPD using ProgID 'SMS_COMAPI.SMS'") +
                          m_notices[0]});
    // After a failed Connect each operation returns its failure value, and the unfiltered request
    // list shows that none of them contacted the gateway.
    EXPECT_FALSE(access.ApplyProxy());
    EXPECT_EQ(access.GetBalance(kUser, kPassword, kApiId), QString());
    EXPECT_FALSE(access.PayVoucher(kToken, kUser, kPassword, kApiId));
    EXPECT_TRUE(m_gateway.requests().isEmpty());
}

TEST_F(GatewayAccessTest, WindowEventsRunWhileTheGatewayIsSilentUntilTheTimeLimit)
{
    // Set before Connect so that it is in force for the whole run. The gateway never answers the
    // login, so this limit of 300 ms is what ends the wait.
    qputenv("SMS_COMAPI_TIMEOUT_MS", "300");
    m_gateway.scriptFault(QStringLiteral("auth"), GatewayFault::noAnswer());
    CGatewayAccess access = makeAccess();
    ASSERT_TRUE(access.Connect() && access.ApplyProxy());
    bool timerRan = false;
    // Due after 10 ms, well inside the 300 ms wait. It can fire only if GetBalance lets events run
    // while it waits, since nothing else here runs an event loop before the flag is checked.
    QTimer::singleShot(10, [&timerRan] { timerRan = true; });
    EXPECT_EQ(access.GetBalance(kUser, kPassword, kApiId), QString());
    EXPECT_TRUE(timerRan);
    // The environment belongs to the whole process, so a limit left behind would also shorten the
    // waits of later tests.
    qunsetenv("SMS_COMAPI_TIMEOUT_MS");
}
