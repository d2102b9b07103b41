// vantiro account: the gateway account stored in the registered installation and checked
// with the fake gateway.

#include "platform/protect/DataProtection.h"
#include "tests/cli/VantiroProgram.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kUser = QString::fromLatin1(FakeGateway::kUser);
const QString kApiId = QString::fromLatin1(FakeGateway::kApiId);
// The line break ends the password as typed input would. Searches for a leaked password use
// FakeGateway::kPassword itself, since the break is not part of it.
const QByteArray kPassword = QByteArray(FakeGateway::kPassword) + '\n';

VantiroRun account(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    // With the default empty input the program finds no password to read, which is enough for a
    // check and is the "no password" case when storing.
    return VantiroProgram::run(QStringList{QStringLiteral("account")} + arguments, input);
}

// Options that name an account without its password, so each caller has to choose the input that
// goes with them.
QStringList storing(const QString &user = kUser)
{
    return {QStringLiteral("--user"), user, QStringLiteral("--api-id"), kApiId};
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a test that looks for an element in
    // Config.xml also fails when the file is missing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class AccountCommandTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps Google Test from running the test body, so no test goes on
    // without a listening gateway.
    void SetUp() override { ASSERT_TRUE(m_gateway.isListening()); }

    FakeGateway m_gateway;
    PluginInstallation m_install;
};

} // namespace

TEST_F(AccountCommandTest, AccountIsStoredProtectedAndItsBalanceShown)
{
    const VantiroRun stored = account(storing(), kPassword);
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    EXPECT_TRUE(stored.out.contains(QStringLiteral("balance of 50"))) << stored.out.toStdString();
    // The user and API id are expected in clear text. Finding them also proves that the file was
    // read, without which the search for the password would pass on an empty result.
    const QByteArray xml = fileBytes(m_install.configPath());
    EXPECT_TRUE(xml.contains("<UserName>tester</UserName>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<APIID>3141592</APIID>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains(FakeGateway::kPassword)) << xml.toStdString();

    // Without arguments the command checks the stored account. No password is given here, so the
    // balance can only come from the one stored above being read back.
    const VantiroRun checked = account({});
    ASSERT_EQ(checked.exitCode, 0) << checked.err.toStdString();
    EXPECT_EQ(checked.out.trimmed(), QStringLiteral("The account tester has a balance of 50 credits."));
}

TEST_F(AccountCommandTest, OfflineStoringAsksNoGateway)
{
    const VantiroRun stored = account(storing() << QStringLiteral("--offline"), kPassword);
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    // The request list covers the whole test, so even a single login made while storing would
    // show.
    EXPECT_TRUE(m_gateway.requests().isEmpty());
    EXPECT_TRUE(fileBytes(m_install.configPath()).contains("<UserName>tester</UserName>"));
}

// An account the gateway refuses, or one given incompletely, never replaces the stored one.
TEST_F(AccountCommandTest, RefusedOrIncompleteAccountsLeaveTheStoredOne)
{
    // A good account has to be stored first, otherwise there would be nothing for the refused ones
    // to replace.
    ASSERT_EQ(account(storing(), kPassword).exitCode, 0);
    const QByteArray before = fileBytes(m_install.configPath());
    const struct {
        QStringList arguments;
        QByteArray input;
        // A fragment of the expected message, which also labels the case in a failure.
        const char *reason;
    } cases[] = {
        {storing(), "wrong\n", "refused the account tester"},
        {storing(QStringLiteral("someone")), kPassword, "refused the account someone"},
        {storing(), "", "no password"},
        {{QStringLiteral("--user"), kUser}, kPassword, "both --user and --api-id"},
        {storing() << QString::fromLatin1(FakeGateway::kPassword), "", "never an argument"},
        {{QStringLiteral("--offline")}, "", "--offline goes with"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const VantiroRun run = account(c.arguments, c.input);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errLines().size(), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.reason))) << run.err.toStdString();
        // One case passes the real password as an argument, and a message quoting that argument
        // would give it away.
        EXPECT_FALSE(run.err.contains(QString::fromLatin1(FakeGateway::kPassword)));
    }
    // One comparison after the loop is enough, as a write by any of the cases would remain in the
    // file.
    EXPECT_EQ(fileBytes(m_install.configPath()), before);
}

TEST_F(AccountCommandTest, CheckingWithoutAStoredAccountSaysSo)
{
    const VantiroRun run = account({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no account is stored"))) << run.err.toStdString();
    // With no account stored there is nothing to log in with, so the gateway must not be contacted
    // at all.
    EXPECT_TRUE(m_gateway.requests().isEmpty());
}

// A check reads Config.xml and writes nothing, whatever the gateway says; an unreachable
// gateway is not worded as a refusal.
TEST_F(AccountCommandTest, ACheckLeavesConfigXmlAsItWasAndTellsUnreachableFromRefused)
{
    ASSERT_EQ(account(storing() << QStringLiteral("--offline"), kPassword).exitCode, 0);
    const QByteArray before = fileBytes(m_install.configPath());
    // As no proxy element is present yet, a check that added one would change the bytes compared
    // in every case below.
    ASSERT_FALSE(before.contains("<proxy")) << before.toStdString();
    // The address is kept because the loop overwrites this variable for the whole test process.
    const QByteArray gateway = qgetenv("SMS_COMAPI_BASE_URL");
    const struct {
        const char *name;
        QByteArray baseUrl;
        QByteArray authReply; // empty: the gateway's own answer
        int exitCode;
        const char *says;
        // Wording that belongs to a different outcome. The refused and the unreachable case each
        // exclude the phrase of the other, so mixing them up fails both.
        const char *saysNot;
    } cases[] = {
        {"reachable", gateway, {}, 0, "balance of 50", "refused"},
        {"refusing", gateway, "ERR: 001, Authentication failed", 1, "refused the account tester: Authentication failed",
         "could not be asked"},
        {"unreachable", "http://127.0.0.1:1", {}, 1, "could not be asked about the account tester", "refused the account"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("SMS_COMAPI_BASE_URL", c.baseUrl);
        // Only the refusing case scripts a reply. The other two leave the gateway as it is.
        if (!c.authReply.isEmpty())
            m_gateway.scriptFault(QStringLiteral("auth"), GatewayFault::reply(c.authReply, 1));
        const VantiroRun run = account({});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // The balance is printed to the output and a failure to the error stream, so both are
        // searched together.
        const QString said = run.out + run.err;
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.says))) << said.toStdString();
        EXPECT_FALSE(said.contains(QString::fromLatin1(c.saysNot))) << said.toStdString();
        EXPECT_EQ(fileBytes(m_install.configPath()), before);
    }
    // The loop uses only EXPECT checks, so this line is reached even after a failed case. An
    // ASSERT there would leave the test early with the address still changed.
    qputenv("SMS_COMAPI_BASE_URL", gateway);
}

// What another user could have planted is refused, and the command line says which file: a
// per-user registry store others may write (the account goes to the machine's installation
// instead), and a key file others may write (nothing is stored).
TEST_F(AccountCommandTest, PlantedRegistryStoreAndKeyAreRefusedByName)
{
    // The folder really exists, so a missing Config.xml in it later means that the entry was
    // ignored and not that writing failed.
    const QString planted = TestEnvironment::makeTempDir(QStringLiteral("planted"));
    const QString store = TestEnvironment::userConfigDir() + QStringLiteral("/Corvisk/Tamsel.ini");
    QDir().mkpath(QFileInfo(store).path());
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Vantiro]\n2.0\\Application\\Path=" + planted.toUtf8() + "\n");
    // Closing writes out the buffered text, so the program finds the complete entry.
    file.close();
    // Only the write bit for others is added. The remaining permissions stay as they were, so this
    // bit alone can cause the refusal.
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFile::WriteOther));
    const VantiroRun stored = account(storing() << QStringLiteral("--offline"), kPassword);
    // An ignored store is reported but does not fail the command, because the account still has an
    // installation to go to.
    EXPECT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    EXPECT_TRUE(stored.err.contains(QStringLiteral("The registry store %1 is not used: other users may write it").arg(store)))
        << stored.err.toStdString();
    EXPECT_TRUE(fileBytes(m_install.configPath()).contains("<UserName>tester</UserName>"));
    EXPECT_FALSE(QFile::exists(planted + QStringLiteral("/Config.xml")));
    // Without the planted store, the second half deals with the key file alone.
    QFile::remove(store);

    const QString key = DataProtection::keyFilePath();
    // This needs the key file to exist, which it does once the account above has been stored.
    ASSERT_TRUE(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther));
    const QByteArray before = fileBytes(m_install.configPath());
    // A different user name makes a write visible, since storing the same account again might
    // leave the same text.
    const VantiroRun refused = account(storing(QStringLiteral("other")) << QStringLiteral("--offline"), kPassword);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("The key file %1 is not used: other users may write it").arg(key)))
        << refused.err.toStdString();
    EXPECT_EQ(fileBytes(m_install.configPath()), before);
}
