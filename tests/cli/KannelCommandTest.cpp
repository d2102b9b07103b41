// vantiro account and send with a real Kannel (Debian's bearerbox and smsbox): the Kannel
// account checked and stored, the configured gateway chosen by storing, --gateway, and the
// delivery reports vantiro outbox run takes while vantiro send sends.

#include "tests/cli/VantiroProgram.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/gateway/FakeGateway.h"
#include "tests/support/gateway/PrivateKannel.h"

#include "bitmap/BitString.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kRecipient = QStringLiteral("447700900001");
// The password reaches the account command as a line of input, never among the arguments that
// storing() builds.
const QByteArray kKannelPassword = QByteArray(PrivateKannel::kPassword) + '\n';

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// gtest builds a new fixture object for every test, so each one starts its own Kannel and its own
// fake gateway. The exact message counts in the tests rely on that.
class KannelCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so the tests can
        // take a started Kannel and a listening gateway for granted.
        if (!PrivateKannel::installed())
            GTEST_SKIP() << "Kannel is not installed (scripts/deps.sh installs it)";
        QString error;
        ASSERT_TRUE(m_kannel.start(&error)) << error.toStdString();
        ASSERT_TRUE(m_gateway.isListening());
        // Both gateways' plugins are linked, but only the fake gateway's account is written. Every
        // test therefore begins with a Clickatell account configured and no Kannel account, which
        // the refusal cases depend on.
        m_install.linkPlugin();
        m_install.linkKannelPlugin();
        m_install.writeAccount(QString::fromLatin1(FakeGateway::kUser), QString::fromLatin1(FakeGateway::kPassword),
                               QString::fromLatin1(FakeGateway::kApiId));
    }

    VantiroRun account(const QStringList &arguments, const QByteArray &input = QByteArray()) const
    {
        return VantiroProgram::run(QStringList{QStringLiteral("account")} + arguments, input);
    }

    // The arguments that store a Kannel account, with the running Kannel's address unless another
    // is given. They hold no password, so the caller passes it as the input of account().
    QStringList storing(const QString &url = QString()) const
    {
        return {QStringLiteral("--gateway"), QStringLiteral("kannel"), QStringLiteral("--url"),
                url.isEmpty() ? m_kannel.sendsmsUrl() : url, QStringLiteral("--user"),
                QString::fromLatin1(PrivateKannel::kUser), QStringLiteral("--from"), QStringLiteral("Shop")};
    }

    // The recipients' states of the newest message in the outbox once they are `wanted`, or
    // as they are after twenty seconds.
    static QStringList newestStates(const QStringList &wanted)
    {
        QStringList states;
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            // The id is taken from the first entry of the list, so this relies on the outbox
            // listing its newest message first. With an empty outbox or unreadable output the id
            // becomes 0, and the loop goes on to the next round.
            const VantiroRun listed = VantiroProgram::run({QStringLiteral("outbox"), QStringLiteral("list"), QStringLiteral("--json")});
            const qint64 id =
                QJsonDocument::fromJson(listed.out.toUtf8()).array().at(0).toObject().value(QStringLiteral("id")).toInteger();
            const VantiroRun shown =
                VantiroProgram::run({QStringLiteral("outbox"), QStringLiteral("show"), QString::number(id), QStringLiteral("--json")});
            // Without clearing, the states of earlier rounds would pile up and the list could
            // never equal the wanted one again.
            states.clear();
            for (const QJsonValue &recipient :
                 QJsonDocument::fromJson(shown.out.toUtf8()).object().value(QStringLiteral("recipients")).toArray())
                states.append(recipient.toObject().value(QStringLiteral("state")).toString());
            // The lists are compared in order, so wanted must name the states in the order of the
            // recipients. On a timeout the last states seen are returned, and the caller's
            // EXPECT_EQ then prints them.
            if (states == wanted || clock.elapsed() > 20000)
                return states;
            QThread::msleep(100);
        }
    }

    // With no extra arguments the send uses whichever gateway is configured, and that is how the
    // tests see which one it is. Extra arguments such as --gateway come last.
    VantiroRun sendText(const QStringList &extra = {}) const
    {
        return VantiroProgram::run(QStringList{QStringLiteral("send"), QStringLiteral("--to"), kRecipient,
                                               QStringLiteral("--text"), QStringLiteral("Hello")}
                                   + extra);
    }

    PrivateKannel m_kannel;
    FakeGateway m_gateway;
    PluginInstallation m_install;
};

} // namespace

// A stored Kannel account is the gateway sends use from then on; a check leaves Config.xml
// as it was, and --gateway picks either gateway for one send.
TEST_F(KannelCommandTest, AStoredKannelAccountIsCheckedAndSendsGoThroughIt)
{
    const VantiroRun stored = account(storing(), kKannelPassword);
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    EXPECT_TRUE(stored.out.contains(QStringLiteral("accepts the account vantiro"))) << stored.out.toStdString();
    // This copy of the configuration is both searched for the stored values and kept to compare
    // with after the checks below. The password must not stand in it as plain text.
    const QByteArray xml = fileBytes(m_install.configPath());
    EXPECT_TRUE(xml.contains("gateway=\"KNL\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<From>Shop</From>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains(PrivateKannel::kPassword)) << xml.toStdString();

    // Neither form brings a user or a password, so both only check what is stored. The one with no
    // arguments asks Kannel because storing its account made it the configured gateway.
    for (const QStringList &check : {QStringList{QStringLiteral("--gateway"), QStringLiteral("kannel")}, QStringList{}}) {
        const VantiroRun checked = account(check);
        EXPECT_EQ(checked.exitCode, 0) << checked.err.toStdString();
        EXPECT_TRUE(checked.out.contains(QStringLiteral("accepts the account vantiro"))) << checked.out.toStdString();
    }
    EXPECT_EQ(fileBytes(m_install.configPath()), xml);
    EXPECT_TRUE(m_kannel.sink().messages().isEmpty()) << "a check sends nothing";

    // A new password alone keeps the stored address and sender.
    const VantiroRun again = account({QStringLiteral("--gateway"), QStringLiteral("kannel"), QStringLiteral("--user"),
                                      QString::fromLatin1(PrivateKannel::kUser)},
                                     kKannelPassword);
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    const QByteArray kept = fileBytes(m_install.configPath());
    // Neither --url nor --from was given this time, so both values can only come from the account
    // stored before.
    EXPECT_TRUE(kept.contains("<Url>" + m_kannel.sendsmsUrl().toUtf8() + "</Url>")) << kept.toStdString();
    EXPECT_TRUE(kept.contains("<From>Shop</From>")) << kept.toStdString();

    const VantiroRun viaKannel = sendText();
    ASSERT_EQ(viaKannel.exitCode, 0) << viaKannel.err.toStdString() << viaKannel.out.toStdString();
    // The message may reach the sink after the send has ended. Waiting first also keeps first()
    // from being called on an empty list.
    ASSERT_TRUE(m_kannel.waitForMessages(1));
    EXPECT_EQ(m_kannel.sink().messages().first().from(), QStringLiteral("Shop"));
    EXPECT_TRUE(m_gateway.deliveries().isEmpty());

    // The option outranks the configured gateway, which is still Kannel. The count of 1 holds
    // because the send before this one left nothing at the fake gateway.
    const VantiroRun viaClickatell = sendText({QStringLiteral("--gateway"), QStringLiteral("clickatell")});
    ASSERT_EQ(viaClickatell.exitCode, 0) << viaClickatell.err.toStdString();
    EXPECT_EQ(m_gateway.deliveries().size(), 1);

    const VantiroRun unknown = sendText({QStringLiteral("--gateway"), QStringLiteral("smpp")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("--gateway takes clickatell, kannel"))) << unknown.err.toStdString();
    // Still the single message of the first send, so neither the Clickatell send nor the one with
    // the unknown name went through Kannel.
    EXPECT_EQ(m_kannel.sink().messages().size(), 1);
}

// A refused or unsafe account replaces nothing, and each failure says what it was.
TEST_F(KannelCommandTest, RefusedUnsafeAndUnreachableAccountsAreToldApartAndNotStored)
{
    // The configuration as SetUp left it. Every case is compared with these same bytes, so no case
    // may change the file, not even in a way that a later one would undo.
    const QByteArray before = fileBytes(m_install.configPath());
    // Each case fails for one reason and must give its own message. The plain http address lies in
    // a range reserved for documentation, yet the error expected is about sending in the clear,
    // not about an unreachable host. The status address is on the running Kannel, so there it is
    // the kind of answer that is wrong. The last case gives neither user nor password, which makes
    // it a check instead of a store.
    const struct {
        const char *name;
        QStringList arguments;
        QByteArray input;
        const char *error;
    } cases[] = {
        {"wrong password", storing(), "not-the-password\n", "Kannel refused the account vantiro"},
        {"no password", storing(), "", "no password was given"},
        {"plain http elsewhere", storing(QStringLiteral("http://192.0.2.1:13013/cgi-bin/sendsms")), kKannelPassword,
         "in the clear"},
        {"not sendsms", storing(QString(m_kannel.sendsmsUrl()).replace(QStringLiteral("sendsms"), QStringLiteral("status"))),
         kKannelPassword, "does not answer as Kannel's sendsms does"},
        {"api id for kannel", {QStringLiteral("--gateway"), QStringLiteral("kannel"), QStringLiteral("--api-id"), QStringLiteral("1")},
         kKannelPassword, "--api-id goes with --gateway clickatell"},
        {"nothing stored to check", {QStringLiteral("--gateway"), QStringLiteral("kannel")}, {}, "no Kannel account is stored"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const VantiroRun run = account(c.arguments, c.input);
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.error))) << run.err.toStdString();
        // No message may repeat the real password, which several of the cases pass as input.
        EXPECT_FALSE(run.err.contains(QString::fromLatin1(PrivateKannel::kPassword))) << run.err.toStdString();
        EXPECT_EQ(fileBytes(m_install.configPath()), before);
    }

    // The cases above stored nothing, so a good account is needed before the check of a stopped
    // Kannel. That check must say the gateway could not be asked, which is different from a
    // refusal.
    ASSERT_EQ(account(storing(), kKannelPassword).exitCode, 0);
    m_kannel.boxes().stop();
    const VantiroRun down = account({});
    EXPECT_EQ(down.exitCode, 1);
    EXPECT_TRUE(down.err.contains(QStringLiteral("could not be asked about the account vantiro"))) << down.err.toStdString();

    // Storing the Clickatell account again makes it the gateway once more.
    const VantiroRun clickatell = account({QStringLiteral("--user"), QString::fromLatin1(FakeGateway::kUser),
                                           QStringLiteral("--api-id"), QString::fromLatin1(FakeGateway::kApiId)},
                                          QByteArray(FakeGateway::kPassword) + '\n');
    ASSERT_EQ(clickatell.exitCode, 0) << clickatell.err.toStdString();
    EXPECT_TRUE(fileBytes(m_install.configPath()).contains("gateway=\"CKL\""));
    // Kannel is stopped by now, so a send without --gateway can only succeed through the fake
    // gateway, where it is the first delivery.
    ASSERT_EQ(sendText().exitCode, 0);
    EXPECT_EQ(m_gateway.deliveries().size(), 1);
}

// vantiro outbox run takes the reports Kannel and the centre behind it make while vantiro
// send sends a picture message: each recipient's three parts roll up to one state, delivered
// or, where the centre could not deliver, failed. It sends a message scheduled for later
// once its time has come. SIGTERM stops it.
TEST_F(KannelCommandTest, OutboxRunRecordsTheReportsOfAPictureUntilStopped)
{
    // The account has to be stored first, as the report address is put into the KNL element that
    // storing creates.
    ASSERT_EQ(account(storing(), kKannelPassword).exitCode, 0);
    quint16 port = 0;
    {
        // Listening without a port number lets the system pick a free one. The probe is closed at
        // the end of this block, which frees the port for outbox run to listen on.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    QByteArray xml = fileBytes(m_install.configPath());
    // If the closing tag were absent, replace would change nothing, and the check of the runner's
    // first line would fail.
    xml.replace("</KNL>", "<ReportUrl>http://127.0.0.1:" + QByteArray::number(port) + "/reports</ReportUrl></KNL>");
    m_install.writeConfig(xml);

    // If an ASSERT below leaves the test early, destroying the QProcess kills the runner, so it
    // does not outlive the test.
    const std::unique_ptr<QProcess> runner = VantiroProgram::start({QStringLiteral("outbox"), QStringLiteral("run")});
    QByteArray said;
    // Output can arrive in pieces, so it is gathered until the first line is whole. The ten
    // seconds apply to each wait, not to the loop. Nothing is sent before this line has come, so
    // the runner is taking reports by then.
    while (!said.contains('\n') && runner->waitForReadyRead(10000))
        said += runner->readAllStandardOutput();
    ASSERT_TRUE(said.startsWith("Taking Kannel's delivery reports for http://127.0.0.1:" + QByteArray::number(port)))
        << said.toStdString() << runner->readAllStandardError().toStdString();

    // The number listed here is the one the centre fails to deliver to. It is the second recipient
    // below, hence delivered and then failed in the expected states.
    m_kannel.sink().setDeliveryReports(true, {QStringLiteral("447700900002")});
    // The header is followed by one character for each cell, with every third cell set: cells 0 to
    // 5 give 100100.
    QString bits = BitString::header(ImageKind::Picture);
    for (int i = 0; i < ImageKinds::cellCount(ImageKind::Picture); ++i)
        bits.append(i % 3 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    QFile picture(TestEnvironment::makeTempDir(QStringLiteral("images")) + QStringLiteral("/a.vtp"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(bits.toLatin1());
    // QFile buffers what it writes, so the file has to be closed before another process reads it.
    picture.close();
    const VantiroRun sent = VantiroProgram::run({QStringLiteral("send"), QStringLiteral("--to"),
                                                 QStringLiteral("447700900001,447700900002"), QStringLiteral("--picture"),
                                                 picture.fileName(), QStringLiteral("--text"), QStringLiteral("Hi")});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();

    // The send ends before the reports are in, so the states are polled until both recipients have
    // their final one.
    EXPECT_EQ(newestStates({QStringLiteral("delivered"), QStringLiteral("failed")}),
              (QStringList{QStringLiteral("delivered"), QStringLiteral("failed")}));

    // ISODate drops fractions of a second, so the wait can be shorter than a second: at 12:00:00.9
    // the time given is 12:00:01. The send itself ends with 0 without waiting for the message to
    // go out, which is left to the runner.
    const VantiroRun later = VantiroProgram::run(
        {QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("447700900003"), QStringLiteral("--picture"),
         picture.fileName(), QStringLiteral("--at"), QDateTime::currentDateTimeUtc().addSecs(1).toString(Qt::ISODate)});
    ASSERT_EQ(later.exitCode, 0) << later.err.toStdString();
    // The scheduled message is now the newest and has one recipient, so the two states of the
    // earlier message cannot match by mistake.
    EXPECT_EQ(newestStates({QStringLiteral("delivered")}), QStringList{QStringLiteral("delivered")});
    int laterParts = 0;
    // The comparison adds 1 for each part sent to this number. Expecting exactly 3 also shows that
    // the picture went out once, as a second sending would make it 6.
    for (const SmscMessage &message : m_kannel.sink().messages())
        laterParts += message.to() == QStringLiteral("447700900003");
    EXPECT_EQ(laterParts, 3);

    // On Unix terminate() sends SIGTERM. A NormalExit with code 0 shows that the program handles
    // the signal and ends by itself, as a process killed by it would be reported as CrashExit.
    runner->terminate();
    ASSERT_TRUE(runner->waitForFinished(10000));
    EXPECT_EQ(runner->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(runner->exitCode(), 0);
    // Appended to what was read at the start, so said holds the runner's whole standard output.
    // The reports are looked for anywhere in it, while Stopped has to be its last line.
    said += runner->readAllStandardOutput();
    EXPECT_TRUE(said.contains(": delivered (1 part)")) << said.toStdString();
    EXPECT_TRUE(said.contains(": failed (1 part)")) << said.toStdString();

    EXPECT_TRUE(said.endsWith("Stopped.\n")) << said.toStdString();
}
