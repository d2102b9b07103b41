// vantiro_sendtry as a person runs it: the account stored, then messages sent through the
// installed plug-in to the fake gateway.

#include "bitmap/BitString.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kRecipient = QStringLiteral("447700900001");

struct ProgramRun
{
    // Stays -1 when the program does not finish in time or ends by a crash, so it can't be
    // mistaken for the codes 0, 1 and 2 that the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end with input as its whole standard input and collects both output
// streams. After 60 seconds without an end it returns the untouched ProgramRun, with empty output.
ProgramRun runProgram(const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess program;
    program.start(QStringLiteral(SENDTRY_PROGRAM), args);
    program.write(input);
    // The channel closes once the input has been written. The program then reads an end of input
    // instead of waiting for more, also when input is empty.
    program.closeWriteChannel();
    ProgramRun run;
    if (!program.waitForFinished(60000))
        return run;
    // An exit code means nothing after a crash, so it is read only after a normal exit.
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// A logo or picture file whose cells alternate on and off.
QString writeImage(ImageKind kind)
{
    // The file is the kind's header followed by one character, 1 or 0, for each cell.
    QString bits = BitString::header(kind);
    for (int i = 0; i < ImageKinds::cellCount(kind); ++i)
        bits.append(i % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    // The extension follows the kind, .vtl for a logo and .vtp for a picture.
    // BadUsageIsNamedAndSendsNothing looks for the name a.vtl in an error message.
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("images")) +
                         (kind == ImageKind::Logo ? QStringLiteral("/a.vtl") : QStringLiteral("/a.vtp"));
    QFile file(path);
    // EXPECT is used because ASSERT returns without a value and so can't stand in a function that
    // returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // QFile flushes and closes when it goes out of scope, so the data is on disk before the caller
    // hands the path to the program.
    file.write(bits.toLatin1());
    return path;
}

// Holds a gateway and an installation for one test. GoogleTest builds a new fixture for each test,
// so deliveries counted in one don't carry over into another.
class SendTryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If this fails, GoogleTest skips the test body, so no message is tried without a gateway
        // to take it.
        ASSERT_TRUE(m_gateway.isListening());
        m_install.linkPlugin();
    }

    // The password goes in as a line on standard input, while the user and the API id are
    // arguments.
    ProgramRun storeAccount(const QByteArray &password)
    {
        return runProgram({QStringLiteral("--store-account"), QStringLiteral("--user"), QString::fromLatin1(FakeGateway::kUser), QStringLiteral("--api-id"),
                           QString::fromLatin1(FakeGateway::kApiId)},
                          password + '\n');
    }

    ProgramRun send(const QStringList &args)
    {
        return runProgram(args);
    }

    FakeGateway m_gateway;
    PluginInstallation m_install;
};

} // namespace

// The password must not appear in the stored file as plain text, yet must reach the gateway
// unchanged. Together the two checks show that the program can recover what it stored.
TEST_F(SendTryTest, StoredAccountIsProtectedAndUsedForTheSend)
{
    const ProgramRun stored = storeAccount(FakeGateway::kPassword);
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    QFile config(m_install.configPath());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray xml = config.readAll();
    // The literal name must stay equal to FakeGateway::kUser, which storeAccount passes.
    EXPECT_TRUE(xml.contains("<UserName>tester</UserName>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains(FakeGateway::kPassword)) << xml.toStdString();

    const ProgramRun sent = send({QStringLiteral("--to"), kRecipient, QStringLiteral("--text"), QStringLiteral("Hello")});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // Only the sendmsg requests are asked for, so any other command the gateway received does not
    // upset the count of one.
    const QList<GatewayRequest> requests = m_gateway.requests(QStringLiteral("sendmsg"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].field(QStringLiteral("password")), QString::fromLatin1(FakeGateway::kPassword));
}

TEST_F(SendTryTest, EachKindOfMessageReachesTheGateway)
{
    ASSERT_EQ(storeAccount(FakeGateway::kPassword).exitCode, 0);
    // The expected values are what the gateway makes of the message: the logo's country 410 and
    // network 01 come back joined as "410 01", and the text given with a picture comes back as
    // that delivery's text. The first case also takes letters outside ASCII through the command
    // line.
    const struct {
        QStringList args;
        GatewayDelivery::Kind kind;
        QString text;
        QString network;
    } cases[] = {
        {{QStringLiteral("--text"), QStringLiteral("Gr\u00fc\u00dfe"), QStringLiteral("--sender"), QStringLiteral("Shop")},
         GatewayDelivery::Kind::Text, QStringLiteral("Gr\u00fc\u00dfe"), QString()},
        {{QStringLiteral("--logo"), writeImage(ImageKind::Logo), QStringLiteral("--country"), QStringLiteral("410"),
          QStringLiteral("--network"), QStringLiteral("01")},
         GatewayDelivery::Kind::Logo, QString(), QStringLiteral("410 01")},
        {{QStringLiteral("--picture"), writeImage(ImageKind::Picture), QStringLiteral("--text"), QStringLiteral("Hi")},
         GatewayDelivery::Kind::Picture, QStringLiteral("Hi"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // Deliveries add up over the cases, so each case checks that it added exactly one and then
        // looks at the last.
        const qsizetype before = m_gateway.deliveries().size();
        const ProgramRun sent = send(QStringList{QStringLiteral("--to"), kRecipient} + c.args);
        EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
        EXPECT_TRUE(sent.out.contains(kRecipient)) << sent.out.toStdString();
        const QList<GatewayDelivery> deliveries = m_gateway.deliveries();
        // A fatal check, since last() must not be called on an empty list.
        ASSERT_EQ(deliveries.size(), before + 1);
        EXPECT_EQ(deliveries.last().kind, c.kind);
        EXPECT_EQ(deliveries.last().text, c.text);
        EXPECT_EQ(deliveries.last().network, c.network);
    }
    // The first delivery belongs to the first case, the only one with --sender, so this depends on
    // the order of the table.
    EXPECT_EQ(m_gateway.deliveries().first().from, QStringLiteral("Shop"));
}

TEST_F(SendTryTest, RefusalIsExplainedWithThePluginsLastError)
{
    ASSERT_EQ(storeAccount(FakeGateway::kPassword).exitCode, 0);
    m_gateway.refuseRecipient(QStringLiteral("447700900002"), QStringLiteral("ERR: 114, Cannot route message"));
    // The two errors arise differently. The first is the gateway's answer for the refused number,
    // shown as "114 - Cannot route message" instead of "ERR: 114, Cannot route message". The
    // second goes to a number that is not refused and fails because the logo has no --country.
    const struct {
        QStringList args;
        QString reason;
    } cases[] = {
        {{QStringLiteral("--to"), QStringLiteral("447700900002"), QStringLiteral("--text"), QStringLiteral("x")},
         QStringLiteral("114 - Cannot route message")},
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--logo"), writeImage(ImageKind::Logo)},
         QStringLiteral("2005 - No country code")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        const ProgramRun sent = send(c.args);
        // A failed send exits with 1, apart from the 2 that BadUsageIsNamedAndSendsNothing expects
        // for wrong arguments.
        EXPECT_EQ(sent.exitCode, 1);
        EXPECT_TRUE(sent.err.contains(c.reason)) << sent.err.toStdString();
    }
    EXPECT_TRUE(m_gateway.deliveries().isEmpty());
}

TEST_F(SendTryTest, BadUsageIsNamedAndSendsNothing)
{
    // One logo file serves three cases: as a proper logo, as the same file given for both options,
    // and as a file of the wrong kind for --picture.
    const QString logo = writeImage(ImageKind::Logo);
    const struct {
        QStringList args;
        const char *reason;
    } cases[] = {
        {{QStringLiteral("--text"), QStringLiteral("x")}, "--to is required"},
        {{QStringLiteral("--to"), kRecipient}, "give --text, --logo or --picture"},
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--logo"), logo, QStringLiteral("--picture"), logo},
         "not both"},
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--picture"), logo}, "a.vtl"},
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--text"), QStringLiteral("x"), QStringLiteral("--proxy"),
          QStringLiteral("proxyhost")},
         "host:port"},
        {{QStringLiteral("--store-account"), QStringLiteral("--user"), QStringLiteral("u")}, "--api-id"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const ProgramRun run = send(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.reason))) << run.err.toStdString();
    }
    // No command name is given here, so requests of every kind count. The check after it shows
    // that the --store-account case without --api-id wrote no file.
    EXPECT_TRUE(m_gateway.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(m_install.configPath()));
}

// The plug-in reads the registered installation's Config.xml, so the tool offers no way to
// store an account in, or send from, any other folder.
TEST_F(SendTryTest, NoOtherInstallationCanBeChosen)
{
    const QString other = TestEnvironment::makeTempDir(QStringLiteral("other-install"));
    // Apart from --install-dir these are the arguments and input of storeAccount, which succeed in
    // the other tests, so the refusal can only come from that option.
    const QStringList storeArgs = {QStringLiteral("--install-dir"), other, QStringLiteral("--store-account"),
                                   QStringLiteral("--user"), QString::fromLatin1(FakeGateway::kUser),
                                   QStringLiteral("--api-id"), QString::fromLatin1(FakeGateway::kApiId)};
    const ProgramRun stored = runProgram(storeArgs, QByteArray(FakeGateway::kPassword) + '\n');
    EXPECT_NE(stored.exitCode, 0);
    EXPECT_TRUE(stored.err.contains(QStringLiteral("install-dir"))) << stored.err.toStdString();
    // Neither folder may get a Config.xml: the option must not be followed, nor ignored with the
    // account stored in the registered installation.
    EXPECT_FALSE(QFile::exists(other + QStringLiteral("/Config.xml")));
    EXPECT_FALSE(QFile::exists(m_install.configPath()));

    const ProgramRun sent = runProgram({QStringLiteral("--install-dir"), other, QStringLiteral("--to"), kRecipient,
                                        QStringLiteral("--text"), QStringLiteral("x")});
    EXPECT_NE(sent.exitCode, 0);
    EXPECT_TRUE(m_gateway.requests().isEmpty());

    const ProgramRun help = runProgram({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(QStringLiteral("registered installation"))) << help.out.toStdString();
}
