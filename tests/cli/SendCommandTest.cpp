// vantiro send as a person runs it: the account stored, then messages sent through the
// installed plug-in to the fake gateway.

#include "bitmap/BitString.h"
#include "editor/import/LogoFileFormats.h"
#include "tests/cli/VantiroProgram.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Drives the built program through its command line and judges it from both ends: exit code,
// output and Config.xml on one side, the fake gateway's record of requests and deliveries on the
// other. The helpers first write image files into temporary folders, and the fixture then links
// the plug-in and lends each test a gateway of its own. A test that expects a message to arrive
// must store the account before it sends, because the send takes its login from the stored
// configuration. Tests of wrong usage leave the account out and check that neither a request nor a
// Config.xml appears.
const QString kRecipient = QStringLiteral("447700900001");

using ProgramRun = VantiroRun;

// Input is empty by default, which suits a send; storing an account passes the password here.
ProgramRun runProgram(const QStringList &args, const QByteArray &input = QByteArray())
{
    return VantiroProgram::run(args, input);
}

// A logo or picture file whose cells alternate on and off.
QString writeImage(ImageKind kind)
{
    // The header for the kind comes first, then one digit per cell. Even indexes are on, so the
    // cells read 1, 0, 1, 0 from the first one.
    QString bits = BitString::header(kind);
    for (int i = 0; i < ImageKinds::cellCount(kind); ++i)
        bits.append(i % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    // The extension follows the kind, .vtl for a logo and .vtp for a picture, and the usage test
    // relies on a.vtl appearing in an error message.
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("images")) +
                         (kind == ImageKind::Logo ? QStringLiteral("/a.vtl") : QStringLiteral("/a.vtp"));
    // The local QFile closes when the function returns, so the digits are flushed to disk before a
    // caller gives the path to another process.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bits.toLatin1());
    return path;
}

// An operator logo file of the alternating logo, carrying its network.
QString writeOperatorLogo(NetworkCode network)
{
    // Goes through a .vtl file because that yields a grid ready to be written in another format.
    const FormatResult logo = LogoFileFormats::readFile(writeImage(ImageKind::Logo));
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("images")) + QStringLiteral("/op.nol");
    // writeFile returns its error text, so comparing with an empty QString asserts that the logo
    // was written.
    EXPECT_EQ(LogoFileFormats::writeFile(path, logo.value().grid, network), QString());
    return path;
}

// An operator logo file as another tool may write it, holding these numbers as its network.
QString writePeerOperatorLogo(quint16 mcc, quint16 mnc)
{
    // 001 01 is only a placeholder that gets a well-formed file written; its four network bytes
    // are replaced below. Patching the bytes allows numbers that the program refuses when asked to
    // send them, such as 310 260 or 0 0.
    const QString path = writeOperatorLogo(NetworkCode{QStringLiteral("001"), QStringLiteral("01")});
    QFile file(path);
    // ReadWrite keeps the existing content. Opening with WriteOnly alone would truncate the file
    // and lose the header and the pixels around the patched bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    // The network starts at byte 6, with the MCC in two bytes and the MNC in the next two.
    file.seek(6);
    // Each number is stored low byte first. For 310 260 the bytes are 36 01 04 01 in hex, since
    // 310 is 0x0136 and 260 is 0x0104.
    const char numbers[] = {char(mcc & 0xFF), char(mcc >> 8), char(mnc & 0xFF), char(mnc >> 8)};
    file.write(numbers, sizeof numbers);
    return path;
}

// The alternating logo written as a PNG file, which only Qt Gui's image reader reads.
QString writePngLogo()
{
    const FormatResult logo = LogoFileFormats::readFile(writeImage(ImageKind::Logo));
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("images")) + QStringLiteral("/logo.png");
    // No network is passed, so a send of this file has to name one with --country and --network.
    EXPECT_EQ(LogoFileFormats::writeFile(path, logo.value().grid), QString());
    return path;
}

// GoogleTest builds a new fixture object for each test, so the gateway's record starts empty and
// tests can compare absolute counts.
class SendCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a gateway that could not
        // listen is reported as such and not as a failed send.
        ASSERT_TRUE(m_gateway.isListening());
        m_install.linkPlugin();
    }

    // The password travels as input ended by a newline, while the user and API ID are arguments.
    // The run is returned unchecked, so callers assert its exit code themselves before they depend
    // on the account.
    ProgramRun storeAccount(const QByteArray &password)
    {
        return runProgram({QStringLiteral("account"), QStringLiteral("--user"), QString::fromLatin1(FakeGateway::kUser),
                           QStringLiteral("--api-id"), QString::fromLatin1(FakeGateway::kApiId)},
                          password + '\n');
    }

    // Adds only the subcommand, so tests can also pass incomplete or contradictory arguments.
    ProgramRun send(const QStringList &args)
    {
        return runProgram(QStringList{QStringLiteral("send")} + args);
    }

    FakeGateway m_gateway;
    PluginInstallation m_install;
};

} // namespace

TEST_F(SendCommandTest, StoredAccountIsProtectedAndUsedForTheSend)
{
    const ProgramRun stored = storeAccount(FakeGateway::kPassword);
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    QFile config(m_install.configPath());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    // The user name must be readable in the stored XML while the password must not occur in it as
    // plain text.
    const QByteArray xml = config.readAll();
    EXPECT_TRUE(xml.contains("<UserName>tester</UserName>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains(FakeGateway::kPassword)) << xml.toStdString();

    const ProgramRun sent = send({QStringLiteral("--to"), kRecipient, QStringLiteral("--text"), QStringLiteral("Hello")});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    const QList<GatewayRequest> requests = m_gateway.requests(QStringLiteral("sendmsg"));
    // Fatal because the next line indexes the first request, which an empty list would not have.
    ASSERT_EQ(requests.size(), 1);
    // The gateway sees the original password, which shows that the stored form can be turned back
    // into it when sending.
    EXPECT_EQ(requests[0].field(QStringLiteral("password")), QString::fromLatin1(FakeGateway::kPassword));
}

// A library the user preloads (a wrapper that takes the program's connections over) stands
// before the system libraries for the gateway module and the libraries it brings, as it
// does for the program.
TEST_F(SendCommandTest, APreloadedLibraryTakesTheGatewayConnectionOver)
{
    const ProgramRun stored = storeAccount(FakeGateway::kPassword);
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    const QStringList message{QStringLiteral("send"), QStringLiteral("--to"), kRecipient, QStringLiteral("--text"),
                              QStringLiteral("Hello")};

    // REFUSED_CONNECTIONS is a string literal supplied by the build. The preloaded library's
    // connect fails with ECONNREFUSED, so the send must exit with 1 and the gateway must record no
    // message.
    const ProgramRun refused = VantiroProgram::runPreloading(QStringLiteral(REFUSED_CONNECTIONS), message);
    EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
    EXPECT_TRUE(m_gateway.requests(QStringLiteral("sendmsg")).isEmpty());

    // The same message without the preload is the control: it succeeds with the same account, so
    // the failure above came from the library. The count of 1 covers both runs.
    const ProgramRun sent = runProgram(message);
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(m_gateway.requests(QStringLiteral("sendmsg")).size(), 1);
}

TEST_F(SendCommandTest, SendingAndCheckingTheAccountOnAFullDiskLeaveTheStoredAccount)
{
    ASSERT_EQ(storeAccount(FakeGateway::kPassword).exitCode, 0);
    const QStringList sendText{QStringLiteral("send"), QStringLiteral("--to"), kRecipient, QStringLiteral("--text"),
                               QStringLiteral("Hi")};
    // This send must come before the snapshot. The first one changes Config.xml itself, and a
    // snapshot taken earlier would differ from the file for that reason alone.
    ASSERT_EQ(runProgram(sendText).exitCode, 0) << "the first send adds the proxy section";
    QFile config(m_install.configPath());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray stored = config.readAll();
    // The same QFile is opened again in the loop, and opening a file that is already open fails,
    // so it is closed here and at the end of each pass.
    config.close();
    // A send and an account command without options are both run, since either might rewrite the
    // configuration.
    for (const QStringList &arguments : {sendText, QStringList{QStringLiteral("account")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        // The file size limit is handed over as a callable for this run. Both commands must still
        // exit with 0, so being unable to save the configuration does not count as a failure of
        // the command.
        const ProgramRun run = VantiroProgram::run(arguments, {}, [] { FullDisk::limitFileSize(16); });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_TRUE(config.open(QIODevice::ReadOnly));
        // Comparing the whole content catches a truncated or partly written file as well as a
        // changed value.
        EXPECT_TRUE(config.readAll() == stored) << "Config.xml changed";
        config.close();
    }
}

TEST_F(SendCommandTest, EachKindOfMessageReachesTheGateway)
{
    ASSERT_EQ(storeAccount(FakeGateway::kPassword).exitCode, 0);
    // The image files are written while this table is built, before the first send. The logo rows
    // cover the ways a network is found: from the options for a plain logo or PNG, from the file
    // for 234 15, and from the options again where the file holds 0 0. Text and picture rows
    // expect an empty network.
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
        {{QStringLiteral("--logo"), writeOperatorLogo(NetworkCode{QStringLiteral("234"), QStringLiteral("15")})},
         GatewayDelivery::Kind::Logo, QString(), QStringLiteral("234 15")},
        {{QStringLiteral("--logo"), writePeerOperatorLogo(0, 0), QStringLiteral("--country"), QStringLiteral("410"),
          QStringLiteral("--network"), QStringLiteral("03")},
         GatewayDelivery::Kind::Logo, QString(), QStringLiteral("410 03")},
        {{QStringLiteral("--logo"), writePngLogo(), QStringLiteral("--country"), QStringLiteral("234"),
          QStringLiteral("--network"), QStringLiteral("15")},
         GatewayDelivery::Kind::Logo, QString(), QStringLiteral("234 15")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // Deliveries pile up over the loop, so each case is measured against the count before it
        // and must add exactly one.
        const qsizetype before = m_gateway.deliveries().size();
        const ProgramRun sent = send(QStringList{QStringLiteral("--to"), kRecipient} + c.args);
        EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
        EXPECT_TRUE(sent.out.contains(kRecipient)) << sent.out.toStdString();
        const QList<GatewayDelivery> deliveries = m_gateway.deliveries();
        ASSERT_EQ(deliveries.size(), before + 1);
        EXPECT_EQ(deliveries.last().kind, c.kind);
        EXPECT_EQ(deliveries.last().text, c.text);
        EXPECT_EQ(deliveries.last().network, c.network);
    }
    // Only the first row passes --sender, so this check depends on that row staying first.
    EXPECT_EQ(m_gateway.deliveries().first().from, QStringLiteral("Shop"));
}

// A text send loads no image library: Qt Gui, libjpeg and libwebp come with the conversion
// module, which a send loads only to read a logo or picture file.
TEST_F(SendCommandTest, OnlyASendOfAnImageLoadsTheImageLibraries)
{
    ASSERT_EQ(storeAccount(FakeGateway::kPassword).exitCode, 0);
    // The row with images set to true also guards the other one: if a library name below no longer
    // matched what gets loaded, that row would fail, while the text row alone would go on passing.
    const struct {
        QStringList args;
        bool images;
    } cases[] = {
        {{QStringLiteral("--text"), QStringLiteral("Hello")}, false},
        {{QStringLiteral("--picture"), writeImage(ImageKind::Picture), QStringLiteral("--text"), QStringLiteral("Hi")}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // runLoading also reports the libraries loaded during the run, which the checks below read
        // from the loaded field.
        const ProgramRun sent = VantiroProgram::runLoading(QStringList{QStringLiteral("send"), QStringLiteral("--to"), kRecipient} + c.args);
        EXPECT_EQ(sent.exitCode, 0) << sent.err.right(500).toStdString();
        // Makes sure the record of loaded libraries has content. Without it, an empty record would
        // satisfy the text case, which expects the image libraries to be absent.
        EXPECT_TRUE(sent.loaded.contains(QStringLiteral("librelport.so"))) << "the send went through the plug-in";
        for (const char *library : {"libQt6Gui.so.6", "libjpeg.so.62", "libwebp.so.7"})
            EXPECT_EQ(sent.loaded.contains(QString::fromLatin1(library)), c.images) << library;
    }
}

TEST_F(SendCommandTest, RefusalIsExplainedWithThePluginsLastError)
{
    ASSERT_EQ(storeAccount(FakeGateway::kPassword).exitCode, 0);
    // The gateway answers in the form "ERR: 114, text", and the program is expected to print it as
    // "114 - text".
    m_gateway.refuseRecipient(QStringLiteral("447700900002"), QStringLiteral("ERR: 114, Cannot route message"));
    // A gateway's text reaches the terminal with its control characters escaped.
    m_gateway.refuseRecipient(QStringLiteral("447700900003"), QStringLiteral("ERR: 114, Cannot\x1b[2J\troute"));
    // In the last row the doubled backslashes stand for visible characters: the escape byte must
    // be printed as the four characters \x1b and the tab as \t. The logo row names no network, and
    // its file carries none, so it expects the missing country code.
    const struct {
        QStringList args;
        QString reason;
    } cases[] = {
        {{QStringLiteral("--to"), QStringLiteral("447700900002"), QStringLiteral("--text"), QStringLiteral("x")},
         QStringLiteral("114 - Cannot route message")},
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--logo"), writeImage(ImageKind::Logo)},
         QStringLiteral("2005 - No country code")},
        {{QStringLiteral("--to"), QStringLiteral("447700900003"), QStringLiteral("--text"), QStringLiteral("x")},
         QStringLiteral("114 - Cannot\\x1b[2J\\troute")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        const ProgramRun sent = send(c.args);
        EXPECT_EQ(sent.exitCode, 1);
        EXPECT_TRUE(sent.err.contains(c.reason)) << sent.err.toStdString();
        // Exactly one line of error output is allowed, so the reason may not be followed by a
        // second, more general message.
        EXPECT_EQ(sent.errLines().size(), 1) << sent.err.toStdString();
    }
    // Deliveries are checked here and not requests, because a recipient refused by the gateway has
    // still been asked for in a request.
    EXPECT_TRUE(m_gateway.deliveries().isEmpty());
}

// No account is stored, so every row must be rejected for its arguments before the missing account
// matters.
TEST_F(SendCommandTest, BadUsageIsNamedAndSendsNothing)
{
    const QString logo = writeImage(ImageKind::Logo);
    // Several rows differ from a valid send in one detail. The logo given as both --logo and
    // --picture must be reported as a conflict, while given as --picture alone it is reported by
    // file name. The file holding 310 260 shows that a network read from a file meets the same
    // three-digit MNC rule as one typed in, and the file holding 0 0 is refused only because no
    // options replace its network.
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
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--logo"), logo, QStringLiteral("--country"), QStringLiteral("410")},
         "go together"},
        // Codes are digit strings as typed: 026 is a network of its own, with an MNC of 3 digits.
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--logo"), logo, QStringLiteral("--country"), QStringLiteral("310"),
          QStringLiteral("--network"), QStringLiteral("026")},
         "network 310 026 cannot get an operator logo: its network code (MNC) 026 has 3 digits"},
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--logo"), logo, QStringLiteral("--country"), QStringLiteral("410"),
          QStringLiteral("--network"), QStringLiteral("1")},
         "--network takes the 2 digits of an MNC, such as 15, not \"1\""},
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--logo"), logo, QStringLiteral("--country"), QStringLiteral("44"),
          QStringLiteral("--network"), QStringLiteral("15")},
         "--country takes the 3 digits of an MCC"},
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--logo"), writePeerOperatorLogo(310, 260)},
         "network 310 260 cannot get an operator logo"},
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--logo"), writePeerOperatorLogo(0, 0)},
         "op.nol holds no network (000 00): say which network the logo is for with --country MCC --network MNC"},
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--user"), QStringLiteral("u")}, "user"},
        // Numbers are checked as the sending dialogs check them.
        {{QStringLiteral("--to"), QStringLiteral("abc"), QStringLiteral("--text"), QStringLiteral("x")}, "digits only"},
        {{QStringLiteral("--to"), QStringLiteral("+447700900001"), QStringLiteral("--text"), QStringLiteral("x")},
         "digits only"},
        {{QStringLiteral("--to"), QStringLiteral(" , "), QStringLiteral("--text"), QStringLiteral("x")}, "digits only"},
        // A logo carries no text.
        {{QStringLiteral("--to"), kRecipient, QStringLiteral("--text"), QStringLiteral("x"), QStringLiteral("--logo"), logo},
         "--text goes with --picture"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const ProgramRun run = send(c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errLines().size(), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.reason))) << run.err.toStdString();
    }
    // Counts requests of every command, so not even a login may have reached the gateway.
    EXPECT_TRUE(m_gateway.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(m_install.configPath()));
}

// The plug-in reads the registered installation's Config.xml, so the tool offers no way to
// store an account in, or send from, any other folder.
TEST_F(SendCommandTest, NoOtherInstallationCanBeChosen)
{
    const QString other = TestEnvironment::makeTempDir(QStringLiteral("other-install"));
    // Apart from --install-dir these are the arguments storeAccount uses, so the refusal can be
    // put down to that option.
    const QStringList storeArgs = {QStringLiteral("account"), QStringLiteral("--install-dir"), other,
                                   QStringLiteral("--user"), QString::fromLatin1(FakeGateway::kUser),
                                   QStringLiteral("--api-id"), QString::fromLatin1(FakeGateway::kApiId)};
    const ProgramRun stored = runProgram(storeArgs, QByteArray(FakeGateway::kPassword) + '\n');
    EXPECT_NE(stored.exitCode, 0);
    EXPECT_TRUE(stored.err.contains(QStringLiteral("install-dir"))) << stored.err.toStdString();
    // Neither folder may receive a Config.xml: the option must not be obeyed, nor be ignored with
    // the account stored in the registered installation instead.
    EXPECT_FALSE(QFile::exists(other + QStringLiteral("/Config.xml")));
    EXPECT_FALSE(QFile::exists(m_install.configPath()));

    const ProgramRun sent = runProgram({QStringLiteral("send"), QStringLiteral("--install-dir"), other, QStringLiteral("--to"), kRecipient,
                                        QStringLiteral("--text"), QStringLiteral("x")});
    EXPECT_NE(sent.exitCode, 0);
    EXPECT_TRUE(m_gateway.requests().isEmpty());

    // Both commands must say in their help which installation they use, since neither lets the
    // user choose it.
    for (const QString &command : {QStringLiteral("send"), QStringLiteral("account")}) {
        const ProgramRun help = runProgram({command, QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.contains(QStringLiteral("registered installation"))) << help.out.toStdString();
    }
}
