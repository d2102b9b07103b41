// vantiro send and vantiro outbox with the outbox they share, a real SQLite file in the
// sandbox's data folder: what each send leaves there, bulk sends from a file, the count of
// a dry run, scheduled messages, and what the user decides about kept messages.

#include "outbox/Outbox.h"
#include "tests/cli/CliFixtures.h"
#include "tests/cli/VantiroProgram.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Pads the index to five digits behind a fixed prefix, so number(1) is "447700900001". The lists
// below spell the same numbers out by hand, which is why a list line and a number(i) can be
// compared.
QString number(int i)
{
    return QStringLiteral("4477009%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Takes bytes rather than text, so that a test decides the line ends, quotes and blank lines the
// program has to read.
QString writeList(const QByteArray &bytes)
{
    return CliFixtures::writeBytes(TestEnvironment::makeTempDir(QStringLiteral("list")), QStringLiteral("to.csv"), bytes);
}

// The gateway lives in the test's process while the program runs as a process of its own. A test
// therefore sees a send from two sides: what reached the gateway, and what the outbox file holds
// afterwards, read back through the program's own JSON output. GoogleTest builds a new fixture for
// each test, so refusals and recorded requests do not carry over.
class OutboxCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a gateway that could not
        // listen shows up here and not as a string of failed sends.
        ASSERT_TRUE(m_gateway.isListening());
        m_install.linkPlugin();
        // The sends below name no account, so one has to be stored first. The password is passed
        // apart from the arguments and ends with a newline.
        const VantiroRun stored = VantiroProgram::run(
            {QStringLiteral("account"), QStringLiteral("--user"), QString::fromLatin1(FakeGateway::kUser),
             QStringLiteral("--api-id"), QString::fromLatin1(FakeGateway::kApiId)},
            QByteArray(FakeGateway::kPassword) + '\n');
        ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    }

    static VantiroRun run(const QStringList &args) { return VantiroProgram::run(args); }
    static VantiroRun send(const QStringList &args) { return run(QStringList{QStringLiteral("send")} + args); }

    // The message as `vantiro outbox show ID --json` gives it.
    static QJsonObject show(qint64 id)
    {
        const VantiroRun shown = run({QStringLiteral("outbox"), QStringLiteral("show"), QString::number(id), QStringLiteral("--json")});
        // A function that returns a value cannot use ASSERT, so a failed run is only noted. Output
        // that is not JSON then gives an empty object, and the caller's comparisons fail without a
        // crash.
        EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        return QJsonDocument::fromJson(shown.out.toUtf8()).object();
    }
    // The newest message's id, from `vantiro outbox list --json`.
    static qint64 newestId()
    {
        const VantiroRun listed = run({QStringLiteral("outbox"), QStringLiteral("list"), QStringLiteral("--json")});
        EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        // Relies on the list putting the message kept last first. An empty list gives 0, because a
        // value missing from a QJsonArray is undefined and converts to the default.
        return QJsonDocument::fromJson(listed.out.toUtf8()).array().first().toObject().value(QStringLiteral("id")).toInteger();
    }
    // Each recipient's number and rolled-up state.
    static QMap<QString, QString> states(const QJsonObject &message)
    {
        // The map sorts by number, so comparisons do not depend on the order of the recipients.
        // Two entries with one number would collapse into the later one.
        QMap<QString, QString> result;
        for (const QJsonValue &recipient : message.value(QStringLiteral("recipients")).toArray())
            result.insert(recipient[QStringLiteral("number")].toString(), recipient[QStringLiteral("state")].toString());
        return result;
    }
    QStringList sentTo() const { return m_gateway.sentTo(); }

    // Config.xml names a report address on `port` (a port free or held by `holder`), with
    // `clickatell` added to the Clickatell account.
    void reportOn(quint16 port, const QByteArray &clickatell = {})
    {
        QFile config(m_install.configPath());
        ASSERT_TRUE(config.open(QIODevice::ReadOnly));
        QByteArray xml = config.readAll();
        config.close();
        // Without the closing tag the replace below would change nothing, and the test would go on
        // without a report address.
        ASSERT_TRUE(xml.contains("</CKL>"));
        // The extra settings go before the closing tag, inside the account, and the report address
        // follows as an element of its own. With "<Rate>1</Rate>" the result reads
        // <Rate>1</Rate></CKL><KNL>, and so on.
        xml.replace("</CKL>", clickatell + "</CKL><KNL><ReportUrl>http://127.0.0.1:" + QByteArray::number(port) + "/dlr</ReportUrl></KNL>");
        m_install.writeConfig(xml);
    }
    // A port nothing listens on.
    static quint16 freePort()
    {
        QTcpServer probe;
        // With no port named, the system picks a free one. The probe closes when the function
        // returns, which leaves the port open for the program to take.
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
        return probe.serverPort();
    }

    FakeGateway m_gateway;
    PluginInstallation m_install;
};

} // namespace

// Recipients given with --to share one call. A refused message is kept as well, with the gateway's
// reason on its part, so it can be found later by its state.
TEST_F(OutboxCommandTest, AMessageSentAtOnceIsKeptWithEachRecipientsOutcome)
{
    // The refusal is tied to number(2), so it can be set up front without touching the first send,
    // which goes to 1 and 3.
    m_gateway.refuseRecipient(number(2), QStringLiteral("ERR: 114, Cannot route message"));
    const VantiroRun sent = send({QStringLiteral("--to"), number(1) + QLatin1Char(',') + number(3), QStringLiteral("--text"),
                                  QStringLiteral("Hi")});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(sent.err, QString());
    // There is one entry for each call, holding the recipients as that call named them. Two calls
    // would give two entries here.
    EXPECT_EQ(sentTo(), QStringList{number(1) + QLatin1Char(',') + number(3)}) << "one call for all recipients";
    const qint64 taken = newestId();
    EXPECT_EQ(states(show(taken)), (QMap<QString, QString>{{number(1), QStringLiteral("accepted")},
                                                          {number(3), QStringLiteral("accepted")}}));

    const VantiroRun refused = send({QStringLiteral("--to"), number(2), QStringLiteral("--text"), QStringLiteral("Hi")});
    EXPECT_EQ(refused.exitCode, 1);
    const QJsonObject failed = show(newestId());
    EXPECT_EQ(states(failed), (QMap<QString, QString>{{number(2), QStringLiteral("failed")}}));
    // The gateway's "ERR: 114, Cannot route message" is kept as code and text joined by a dash.
    EXPECT_EQ(failed[QStringLiteral("recipients")][0][QStringLiteral("parts")][0][QStringLiteral("error")].toString(),
              QStringLiteral("114 - Cannot route message"));

    const VantiroRun listed = run({QStringLiteral("outbox"), QStringLiteral("list"), QStringLiteral("--state"), QStringLiteral("failed")});
    EXPECT_EQ(listed.exitCode, 0);
    // The outbox holds two messages by now. A single output line shows that the filter left out
    // the accepted one.
    EXPECT_EQ(listed.out.count(QLatin1Char('\n')), 1) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("1 failed"))) << listed.out.toStdString();
}

TEST_F(OutboxCommandTest, BulkSendGoesOncePerRecipientAndListsTheFailuresAtTheEnd)
{
    m_gateway.refuseRecipient(number(3), QStringLiteral("ERR: 114, Cannot route message"));
    // The list mixes what a spreadsheet may export: a header row, a quoted number with spaces,
    // CRLF line ends, a blank line, a comma inside a quoted name, and a number that comes twice.
    // Its four rows with a number make three recipients, because "4477 0090 0001" and 447700900001
    // are the same one.
    const QString list = writeList("Name,Number\r\nAnn,\"4477 0090 0001\"\r\nBob,447700900002\r\n\r\n"
                                   "\"Carr, C\",447700900003\r\nAnn again,447700900001\r\n");
    const VantiroRun sent = send({QStringLiteral("--to-file"), list, QStringLiteral("--text"), QStringLiteral("Sale")});
    // One failure is enough for exit code 1, although the other two recipients were served.
    EXPECT_EQ(sent.exitCode, 1);
    EXPECT_EQ(sent.errLines(), QStringList{QStringLiteral("vantiro send: %1: 114 - Cannot route message").arg(number(3))});
    EXPECT_EQ(sent.out, QStringLiteral("Message 1 went to 2 of 3 recipients.\n")) << "no progress lines off a terminal";
    // In contrast to --to, a list gives one call per recipient, in the order of the list. The
    // repeated number gets no second call.
    EXPECT_EQ(sentTo(), (QStringList{number(1), number(2), number(3)}));

    const QJsonObject message = show(newestId());
    EXPECT_EQ(states(message), (QMap<QString, QString>{{number(1), QStringLiteral("accepted")},
                                                       {number(2), QStringLiteral("accepted")},
                                                       {number(3), QStringLiteral("failed")}}));
    // The third recipient's name comes through with its comma, so the quoted cell was not split.
    EXPECT_EQ(message[QStringLiteral("recipients")][2][QStringLiteral("name")].toString(), QStringLiteral("Carr, C"));

    // Sent again when the user asks, the failed one alone (and refused again).
    m_gateway.clearRequests();
    // The requests were cleared just before, so the check on sentTo below sees the resend alone.
    // The gateway still refuses number(3), hence the same reason and exit code 1.
    const VantiroRun resent = run({QStringLiteral("outbox"), QStringLiteral("resend"), QString::number(newestId())});
    EXPECT_EQ(resent.exitCode, 1);
    EXPECT_EQ(resent.errLines(), QStringList{QStringLiteral("vantiro outbox: %1: 114 - Cannot route message").arg(number(3))});
    EXPECT_EQ(sentTo(), QStringList{number(3)});
}

// On a terminal a bulk send that lasts more than a second says how far it has come.
TEST_F(OutboxCommandTest, OnATerminalProgressIsShownEachSecond)
{
    // The program shows progress only on a terminal, and QProcess gives it pipes. The script tool
    // runs a command on a pseudo-terminal, so without it there is nothing to test.
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "script (util-linux) is not installed";
    const QString list = writeList("447700900001\n447700900002\n447700900003\n447700900004\n");
    QProcess terminal;
    // The option e hands on the exit code of the command, which the check below reads, and
    // /dev/null takes the recording. At 2 a second, four recipients need about 1.5 seconds from
    // first to last, long enough for a progress line.
    terminal.start(QStringLiteral("script"),
                   {QStringLiteral("-qec"),
                    QStringLiteral("'%1' send --to-file '%2' --text x --rate 2").arg(VantiroProgram::path(), list),
                    QStringLiteral("/dev/null")});
    ASSERT_TRUE(terminal.waitForFinished(60000));
    const QString out = QString::fromUtf8(terminal.readAllStandardOutput());
    EXPECT_EQ(terminal.exitCode(), 0) << out.toStdString();
    // The count done and the speed depend on timing, so the pattern fixes only the total and the
    // failures.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("\\d of 4 recipients done, 0 failed, [\\d.]+ a second"))))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("went to 4 of 4 recipients"))) << out.toStdString();
}

TEST_F(OutboxCommandTest, ABadListIsRefusedWholeBeforeAnythingIsSent)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList reasons;
    } cases[] = {
        {"bad numbers", "447700900001\n+447700900002\nabc\n", {"line 2: \"+447700900002\"", "line 3: \"abc\""}},
        {"two numbers in one cell", "447700900001;447700900002\n447700900001,44770090000\n", {"line 1"}},
        {"empty", "\n\n", {"holds no number"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const VantiroRun sent = send({QStringLiteral("--to-file"), writeList(c.bytes), QStringLiteral("--text"), QStringLiteral("x")});
        EXPECT_EQ(sent.exitCode, 1);
        // Comparing the number of lines also catches complaints beyond the expected ones, which
        // the search for each reason would miss.
        EXPECT_EQ(sent.errLines().size(), c.reasons.size()) << sent.err.toStdString();
        for (const QString &reason : c.reasons)
            EXPECT_TRUE(sent.err.contains(reason)) << sent.err.toStdString();
    }
    // Checked once after the loop, this covers all three cases: no call reached the gateway, and
    // the outbox below is still empty.
    EXPECT_TRUE(m_gateway.requests(QStringLiteral("sendmsg")).isEmpty());
    const VantiroRun listed = run({QStringLiteral("outbox"), QStringLiteral("list")});
    EXPECT_EQ(listed.out, QString());
}

TEST_F(OutboxCommandTest, DryRunCountsTheCreditsAndRefusesWhatCannotGo)
{
    const QString folder = TestEnvironment::makeTempDir(QStringLiteral("images"));
    const QString picture = CliFixtures::patternFile(folder, ImageKind::Picture);
    const QString logo = CliFixtures::patternFile(folder, ImageKind::Logo);
    // Four lines but three recipients, since the first number comes twice. The credits below are
    // counted on three.
    const QString list = writeList("447700900001\n447700900002\n447700900001\n447700900003\n");
    // The credits are SMS per recipient times recipients. One SMS holds 160 plain characters, so
    // 161 need two, and 2 x 3 gives 6; the picture takes 3 x 1 and the logo 1 x 3. The last two
    // cases cannot be sent at all, and the dry run has to say so with exit code 1.
    const struct {
        const char *name;
        QStringList args;
        int exitCode;
        const char *said;
    } cases[] = {
        {"text of two SMS", {QStringLiteral("--to-file"), list, QStringLiteral("--text"), QString(161, QLatin1Char('a'))}, 0,
         "2 SMS for each of 3 recipients: 6 credits"},
        {"picture", {QStringLiteral("--to"), number(1), QStringLiteral("--picture"), picture, QStringLiteral("--text"), QStringLiteral("Hi")},
         0, "3 SMS for each of 1 recipients: 3 credits"},
        {"logo", {QStringLiteral("--to-file"), list, QStringLiteral("--logo"), logo, QStringLiteral("--country"), QStringLiteral("234"),
                  QStringLiteral("--network"), QStringLiteral("15")}, 0, "1 SMS for each of 3 recipients: 3 credits"},
        {"logo without a network", {QStringLiteral("--to"), number(1), QStringLiteral("--logo"), logo}, 1, "cannot go"},
        {"picture text too long", {QStringLiteral("--to"), number(1), QStringLiteral("--picture"), picture, QStringLiteral("--text"),
                                   QString(256, QLatin1Char('a'))}, 1, "cannot go"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const VantiroRun dry = send(c.args + QStringList{QStringLiteral("--dry-run")});
        EXPECT_EQ(dry.exitCode, c.exitCode) << dry.err.toStdString();
        // Both streams are searched, so the table need not say which one carries the sentence.
        EXPECT_TRUE((dry.out + dry.err).contains(QString::fromLatin1(c.said))) << (dry.out + dry.err).toStdString();
    }
    // A dry run leaves no trace on either side: no call to the gateway and no message in the
    // outbox.
    EXPECT_TRUE(m_gateway.requests(QStringLiteral("sendmsg")).isEmpty());
    EXPECT_EQ(run({QStringLiteral("outbox"), QStringLiteral("list")}).out, QString());
}

TEST_F(OutboxCommandTest, ScheduledMessagesWaitForTheirTimeAndCancelledOnesNeverGo)
{
    // Keeps one message and returns its id. This works because newest means kept last, not due
    // last: the third message is due a day before the second and is still the one returned.
    const auto schedule = [&](const QDateTime &at, const QString &to) {
        const VantiroRun kept = send({QStringLiteral("--to"), to, QStringLiteral("--text"), QStringLiteral("Later"),
                                      QStringLiteral("--at"), at.toString(Qt::ISODate)});
        EXPECT_EQ(kept.exitCode, 0) << kept.err.toStdString();
        EXPECT_TRUE(kept.out.contains(QStringLiteral("waits in the outbox"))) << kept.out.toStdString();
        return newestId();
    };
    // A UTC time is written with a trailing Z, so the program's reading of it does not depend on
    // the local time zone.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    schedule(now.addSecs(-60), number(1));
    schedule(now.addDays(1), number(2));
    const qint64 cancelled = schedule(now.addSecs(-30), number(3));
    // Two of the three times have already passed, yet send only keeps the messages. Sending them
    // is left to resume.
    EXPECT_TRUE(m_gateway.requests(QStringLiteral("sendmsg")).isEmpty()) << "nothing goes before resume";
    EXPECT_EQ(run({QStringLiteral("outbox"), QStringLiteral("cancel"), QString::number(cancelled)}).exitCode, 0);

    const VantiroRun resumed = run({QStringLiteral("outbox"), QStringLiteral("resume")});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    // Of the three, number(2) is not due until tomorrow and number(3) was due but is cancelled,
    // which leaves number(1).
    EXPECT_EQ(sentTo(), QStringList{number(1)});
    EXPECT_EQ(states(show(cancelled)), (QMap<QString, QString>{{number(3), QStringLiteral("cancelled")}}));
    EXPECT_EQ(run({QStringLiteral("outbox"), QStringLiteral("resume")}).exitCode, 0);
    EXPECT_EQ(sentTo().size(), 1) << "an accepted message never goes again";
}

// Moves every part's time back by a minute, as if the messages had been sent then, so that
// the first question about them is due at once.
void sentAMinuteAgo()
{
    {
        // A connection with a name of its own leaves the default one alone. The inner block ends
        // the lives of the database handle and the query before removeDatabase, which Qt requires;
        // otherwise it warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backdate"));
        db.setDatabaseName(Outbox::defaultPath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // There is no WHERE, so the parts of every message in the outbox are moved.
        query.prepare(QStringLiteral("UPDATE part SET updated = ?"));
        query.addBindValue(QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODateWithMs));
        ASSERT_TRUE(query.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backdate"));
}

// vantiro outbox run asks the gateway how a picture message sent by vantiro send fares: each
// recipient's three parts roll up to one state, delivered or, where one part failed, failed.
TEST_F(OutboxCommandTest, OutboxRunAsksTheGatewayHowAPictureMessageFares)
{
    reportOn(freePort());
    const QString picture = CliFixtures::patternFile(TestEnvironment::makeTempDir(QStringLiteral("images")), ImageKind::Picture);
    const VantiroRun sent = send({QStringLiteral("--to"), number(1) + QLatin1Char(',') + number(2), QStringLiteral("--picture"),
                                  picture, QStringLiteral("--text"), QStringLiteral("Hi")});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    const qint64 id = newestId();
    // Index 1 is the second recipient. A picture message goes as three parts, and each has its own
    // gateway id.
    const QJsonArray parts = show(id)[QStringLiteral("recipients")][1][QStringLiteral("parts")].toArray();
    ASSERT_EQ(parts.size(), 3);
    // The status has to be set before the runner starts, or its question could be answered with
    // the ordinary one. Only the middle part of number(2) gets 7.
    m_gateway.setMessageStatus(parts[1][QStringLiteral("gatewayId")].toString(), 7);
    sentAMinuteAgo();

    const std::unique_ptr<QProcess> runner = VantiroProgram::start({QStringLiteral("outbox"), QStringLiteral("run")});
    QMap<QString, QString> found;
    const QMap<QString, QString> wanted{{number(1), QStringLiteral("delivered")}, {number(2), QStringLiteral("failed")}};
    // The second recipient has failed as soon as its second part has; its third part is
    // asked about after that, so the wait is for every part's question too.
    const auto asked = [&] { return m_gateway.requests(QStringLiteral("querymsg")).size(); };
    // Waits at most 200 rounds of 100 ms, plus the time each show takes. Two recipients with three
    // parts each make the six questions.
    for (int i = 0; i < 200 && (found != wanted || asked() < 6); ++i) {
        QThread::msleep(100);
        found = states(show(id));
    }
    EXPECT_EQ(found, wanted);
    // Exactly six also means that no part was asked about twice.
    EXPECT_EQ(asked(), 6);
    const QJsonObject failed = show(id)[QStringLiteral("recipients")][1].toObject();
    EXPECT_EQ(failed[QStringLiteral("parts")][1][QStringLiteral("error")].toString(),
              QStringLiteral("The gateway says 007: the handset could not take it"));

    // The summary is read after the process has ended, so the output is complete. It counts parts,
    // not recipients: 5 delivered and 1 failed are the six, even though one of the two recipients
    // counts as failed.
    runner->terminate();
    ASSERT_TRUE(runner->waitForFinished(10000));
    const QString said = QString::fromUtf8(runner->readAllStandardOutput());
    EXPECT_TRUE(said.contains(QStringLiteral("Status from the gateway: 5 parts delivered, 1 failed, 0 expired\n")))
        << said.toStdString() << runner->readAllStandardError().toStdString();
}

// SIGTERM stops vantiro outbox run while it sends a scheduled message to many recipients at
// its gateway's rate: the call under way ends, the recipients after it stay queued, and it
// stops at once rather than when the whole list has gone.
TEST_F(OutboxCommandTest, OutboxRunStopsAScheduledBulkSendAfterTheCallUnderWay)
{
    // At one call a second the 30 recipients take about half a minute, which leaves ample time to
    // stop the run in the middle.
    reportOn(freePort(), "<Rate>1</Rate>");
    QByteArray list;
    for (int i = 1; i <= 30; ++i)
        list += number(i).toLatin1() + '\n';
    // A time one second in the past makes send keep the message, and it is already due when the
    // runner starts.
    const VantiroRun kept = send({QStringLiteral("--to-file"), writeList(list), QStringLiteral("--text"), QStringLiteral("x"),
                                  QStringLiteral("--at"), QDateTime::currentDateTimeUtc().addSecs(-1).toString(Qt::ISODate)});
    ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();

    const std::unique_ptr<QProcess> runner = VantiroProgram::start({QStringLiteral("outbox"), QStringLiteral("run")});
    // Stopping before the first call would show nothing about a send under way, so this waits up
    // to 10 seconds for one to arrive.
    for (int i = 0; i < 200 && sentTo().isEmpty(); ++i)
        QThread::msleep(50);
    ASSERT_FALSE(sentTo().isEmpty());
    runner->terminate();
    // The limit of 10 seconds is well below what the rest of the list would need, so a runner that
    // first finished the list would fail here.
    EXPECT_TRUE(runner->waitForFinished(10000)) << "still sending";
    EXPECT_EQ(runner->exitCode(), 0);
    EXPECT_TRUE(runner->readAllStandardOutput().endsWith("Stopped.\n"));
    // Counted after the process has ended, when the number can no longer grow. If 2 calls were
    // made, 28 recipients must still be queued.
    const qsizetype sent = sentTo().size();
    EXPECT_LT(sent, 30);
    const QList<QString> found = states(show(newestId())).values();
    EXPECT_EQ(found.count(QStringLiteral("queued")), 30 - sent);
}

// With the report port held by another program (the editor takes the reports while it runs),
// vantiro outbox run says it takes none and goes on sending what is due.
TEST_F(OutboxCommandTest, OutboxRunWhoseReportPortIsHeldStillSendsWhatIsDue)
{
    // The holder lives to the end of the test, so the port stays taken for as long as the runner
    // does.
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost));
    reportOn(holder.serverPort());
    const VantiroRun kept = send({QStringLiteral("--to"), number(1), QStringLiteral("--text"), QStringLiteral("x"),
                                  QStringLiteral("--at"), QDateTime::currentDateTimeUtc().addSecs(-1).toString(Qt::ISODate)});
    ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();

    const std::unique_ptr<QProcess> runner = VantiroProgram::start({QStringLiteral("outbox"), QStringLiteral("run")});
    ASSERT_TRUE(runner->waitForStarted());
    // The wait also ends when the runner exits, so a runner that gives up over the port fails at
    // once and not after 10 seconds.
    for (int i = 0; i < 200 && sentTo().isEmpty() && runner->state() == QProcess::Running; ++i)
        QThread::msleep(50);
    EXPECT_EQ(sentTo(), QStringList{number(1)});
    // Having sent the message is not enough: the runner must still be there afterwards, waiting
    // for whatever falls due next.
    EXPECT_EQ(runner->state(), QProcess::Running) << runner->readAllStandardError().toStdString() << runner->readAllStandardOutput().toStdString();
    runner->terminate();
    ASSERT_TRUE(runner->waitForFinished(10000));
    EXPECT_EQ(runner->exitCode(), 0);
    EXPECT_TRUE(runner->readAllStandardError().contains("vantiro outbox run: takes no delivery reports: "));
}

TEST_F(OutboxCommandTest, AThrottlingGatewayGetsAPauseAndEveryRecipientStillGoesOnce)
{
    // The first two sendmsg calls are answered with 429, and the ones after them are taken.
    m_gateway.scriptFault(QStringLiteral("sendmsg"), GatewayFault::httpStatus(429, 2));
    const VantiroRun sent = send({QStringLiteral("--to-file"), writeList("447700900001\n447700900002\n"), QStringLiteral("--text"),
                                  QStringLiteral("x")});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // The gateway records refused calls too, so number(1) appears three times: two refusals and
    // the call that went through. The deliveries below count only what was taken, one for each
    // recipient.
    EXPECT_EQ(sentTo(), (QStringList{number(1), number(1), number(1), number(2)}));
    EXPECT_EQ(m_gateway.deliveries().size(), 2);
}

// A gateway that takes a picture's first part and then throttles has that part: going
// again would send it twice, so the recipient is not queued again but fails, with the
// part taken kept accepted.
TEST_F(OutboxCommandTest, APictureAGatewayTookInPartBeforeThrottlingIsNotSentAgain)
{
    // An atomic counter lets the observer run on a different thread from the test body.
    std::atomic<int> calls = 0;
    m_gateway.setRequestObserver([&](const GatewayRequest &request) {
        // The command is compared first, so only sendmsg calls are counted. The fault is set while
        // the first of them is being handled and hits the second, which carries the picture's
        // second part.
        if (request.command == QLatin1String("sendmsg") && ++calls == 1)
            m_gateway.scriptFault(QStringLiteral("sendmsg"), GatewayFault::httpStatus(429, 1));
    });
    const QString picture = CliFixtures::patternFile(TestEnvironment::makeTempDir(QStringLiteral("images")), ImageKind::Picture);
    const VantiroRun sent = send({QStringLiteral("--to-file"), writeList("447700900001\n"), QStringLiteral("--picture"), picture,
                                  QStringLiteral("--text"), QStringLiteral("Hi")});
    // The observer holds a reference to calls, a local of this test, while the gateway outlives
    // the test body. It is removed before that reference goes stale.
    m_gateway.setRequestObserver({});
    EXPECT_EQ(sent.exitCode, 1) << sent.err.toStdString();
    EXPECT_TRUE(sent.err.contains(QStringLiteral("429"))) << sent.err.toStdString();
    EXPECT_EQ(sentTo(), (QStringList{number(1), number(1)})) << "the first part once, the second refused";
    const QJsonArray parts = show(newestId())[QStringLiteral("recipients")][0][QStringLiteral("parts")].toArray();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0][QStringLiteral("state")].toString(), QStringLiteral("accepted"));
    EXPECT_EQ(parts[1][QStringLiteral("state")].toString(), QStringLiteral("failed"));
    // No call was made for the third part, as the two entries in sentTo show. It is marked failed
    // along with the second and does not stay queued.
    EXPECT_EQ(parts[2][QStringLiteral("state")].toString(), QStringLiteral("failed"));
}

// A bulk send without --rate goes at the Rate the gateway's entry in Config.xml sets; one
// that is not a rate stops it before anything is kept or sent, and --rate stands in for it.
TEST_F(OutboxCommandTest, ABulkSendTakesItsGatewaysRateUnlessOneIsGiven)
{
    QFile config(m_install.configPath());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray bytes = config.readAll();
    config.close();
    ASSERT_TRUE(bytes.contains("</CKL>"));
    // The change is made on a copy of the bytes read. Only the rate is added here, with no report
    // address, since this test never starts outbox run.
    m_install.writeConfig(QByteArray(bytes).replace("</CKL>", "<Rate>fast</Rate></CKL>"));
    const QString list = writeList("447700900001\n447700900002\n");
    const QStringList message{QStringLiteral("--to-file"), list, QStringLiteral("--text"), QStringLiteral("x")};

    const VantiroRun refused = send(message);
    EXPECT_EQ(refused.exitCode, 1);
    // The message must tell the user three things: that nothing went out, which element is wrong,
    // and the value found there.
    EXPECT_TRUE(refused.err.contains(QStringLiteral("nothing was sent")) && refused.err.contains(QStringLiteral("<CKL><Rate>"))
                && refused.err.contains(QStringLiteral("\"fast\"")))
        << refused.err.toStdString();
    EXPECT_EQ(run({QStringLiteral("outbox"), QStringLiteral("list")}).out, QString()) << "nothing kept";

    // The bad rate is still in Config.xml, so this send succeeds only because --rate takes its
    // place.
    const VantiroRun given = send(message + QStringList{QStringLiteral("--rate"), QStringLiteral("500")});
    EXPECT_EQ(given.exitCode, 0) << given.err.toStdString();
    EXPECT_EQ(sentTo(), (QStringList{number(1), number(2)}));

    // A scheduled message waits whatever the rate; resume then names the bad one and leaves it queued.
    const VantiroRun kept = send(message + QStringList{QStringLiteral("--at"), QDateTime::currentDateTimeUtc().addSecs(-1).toString(Qt::ISODate)});
    EXPECT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    const VantiroRun resumed = run({QStringLiteral("outbox"), QStringLiteral("resume")});
    EXPECT_EQ(resumed.exitCode, 1);
    EXPECT_TRUE(resumed.err.contains(QStringLiteral("<CKL><Rate>"))) << resumed.err.toStdString();
    EXPECT_EQ(states(show(newestId())), (QMap<QString, QString>{{number(1), QStringLiteral("queued")},
                                                               {number(2), QStringLiteral("queued")}}));
    // The two calls are those of the send with --rate. Neither the refused send nor resume added
    // one.
    EXPECT_EQ(sentTo().size(), 2);
}

TEST_F(OutboxCommandTest, BadOutboxUsageIsNamed)
{
    // The cases run from no subcommand at all to a value out of range. "x1" is not a number, while
    // 99 is a proper id that the empty outbox does not hold, and the two must give different
    // reasons.
    const struct {
        QStringList args;
        const char *reason;
    } cases[] = {
        {{}, "give list, show ID"},
        {{QStringLiteral("show")}, "takes one message id"},
        {{QStringLiteral("show"), QStringLiteral("x1")}, "not a message id"},
        {{QStringLiteral("show"), QStringLiteral("99")}, "holds no message 99"},
        {{QStringLiteral("list"), QStringLiteral("--state"), QStringLiteral("lost")}, "not a state"},
        {{QStringLiteral("resume"), QStringLiteral("--rate"), QStringLiteral("0")}, "--rate"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const VantiroRun ran = run(QStringList{QStringLiteral("outbox")} + c.args);
        EXPECT_EQ(ran.exitCode, 1);
        EXPECT_TRUE(ran.err.contains(QString::fromLatin1(c.reason))) << ran.err.toStdString();
    }
    // Recipients come either from --to or from a file. The two together are refused, even though
    // each would be accepted as an option on its own.
    const VantiroRun sent = send({QStringLiteral("--to"), number(1), QStringLiteral("--to-file"), writeList("1\n"),
                                  QStringLiteral("--text"), QStringLiteral("x")});
    EXPECT_TRUE(sent.err.contains(QStringLiteral("not both"))) << sent.err.toStdString();
}
