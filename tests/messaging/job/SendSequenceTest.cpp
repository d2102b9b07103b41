// The send sequence as its two front ends run it: the send job and `vantiro send` drive the
// scripted stand-in of the plug-in through the same calls and end the same way.

#include "messaging/job/SendJobLauncher.h"
#include "outbox/Outbox.h"
#include "shared/msgbox/MsgBoxDlg.h"
#include "tests/cli/VantiroProgram.h"
#include "tests/messaging/job/JobInstallation.h"
#include "tests/support/RecordingResponder.h"

#include <gtest/gtest.h>

namespace {

// The members the stand-in saw called, in order, and InitProxy's arguments.
QString membersCalled(const QStringList &calls)
{
    QStringList members;
    for (const QString &call : calls)
        members.append(call.startsWith(QLatin1String("InitProxy(")) ? call : call.section(QLatin1Char('('), 0, 0));
    return members.join(QLatin1Char(' '));
}

bool jobSends(JobInstallation &install)
{
    install.clearLog();
    RecordingResponder responder;
    CMsgBoxDlg box;
    SendJobLauncher launcher;
    launcher.start(JobRecords::text(QStringLiteral("Hi")), box);
    EXPECT_TRUE(launcher.waitForAll(30000));
    return responder.calls().back().request.heading == QLatin1String("Message Delivery Confirmation");
}

} // namespace

TEST(SendSequenceTest, JobAndCommandLineMakeTheSameCallsAndEndAlike)
{
    JobInstallation install;
    install.writeConfig("<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">"
                        "<proxy Type=\"No\"><Name>NULL</Name><Port>NULL</Port><User>NULL</User>"
                        "<Password>NULL</Password></proxy></CONFIG>\n");
    install.linkScriptedPlugin(QString());
    const struct {
        const char *script;
        bool sends;
    } cases[] = {
        {"", true},
        {"proxy-false", false},
        {"proxy-false,no-GetLastError", true},
        {"proxy-false,error-throws", true},
        {"proxy-throws", false},
        {"no-InitProxy", false},
        {"send-false", false},
        {"send-throws", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        qputenv("SCRIPTED_CKL", c.script);
        EXPECT_EQ(jobSends(install), c.sends);
        const QString jobCalls = membersCalled(install.scriptedCalls());

        install.clearLog();
        const VantiroRun run = VantiroProgram::run({QStringLiteral("send"), QStringLiteral("--to"), JobRecords::kRecipient,
                                                    QStringLiteral("--text"), QStringLiteral("Hi")});
        EXPECT_EQ(run.exitCode, c.sends ? 0 : 1) << run.err.toStdString();
        EXPECT_EQ(membersCalled(install.scriptedCalls()), jobCalls);
        if (QByteArray(c.script) == "proxy-false") {
            EXPECT_TRUE(run.err.contains(QStringLiteral("7 - Scripted"))) << run.err.toStdString();
        }
    }
}

// Proxy values that are not given reach InitProxy as empty texts, never as absent ones:
// from a section storing "NULL" and from --proxy, which names no user or password.
TEST(SendSequenceTest, InitProxyGetsEmptyTextsForValuesNotGiven)
{
    JobInstallation install;
    install.writeConfig("<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">"
                        "<proxy Type=\"Custom\"><Name>NULL</Name><Port>3128</Port><User>NULL</User>"
                        "<Password>NULL</Password></proxy></CONFIG>\n");
    install.linkScriptedPlugin(QString());
    EXPECT_TRUE(jobSends(install));
    EXPECT_EQ(install.scriptedCalls().constFirst().toStdString(), "InitProxy(true||3128||)");

    install.clearLog();
    const VantiroRun run = VantiroProgram::run({QStringLiteral("send"), QStringLiteral("--to"), JobRecords::kRecipient,
                                                QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("--proxy"),
                                                QStringLiteral("proxy.example:8000")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(install.scriptedCalls().constFirst().toStdString(), "InitProxy(true|proxy.example|8000||)");
}

// The ids a plug-in tells after the send are kept as the parts' gateway ids only when there
// is one for each part, or one for each recipient's parts; a list of another length is not
// trusted.
TEST(SendSequenceTest, TheIdsOfAPlugInAreKeptOnlyWhenTheyFitTheParts)
{
    JobInstallation install;
    install.writeConfig("<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\"></CONFIG>\n");
    install.linkScriptedPlugin(QString());
    const struct {
        const char *ids;
        QString text;
        QStringList kept; // recipient by recipient, part by part
    } cases[] = {
        {"a|b", QStringLiteral("Hi"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"a|b|c|d", QString(200, QLatin1Char('x')), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {"a|b", QString(200, QLatin1Char('x')), {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}},
        {"a", QStringLiteral("Hi"), {QString(), QString()}},
        {"a", QString(200, QLatin1Char('x')), {QString(), QString(), QString(), QString()}},
        {"a|b|c", QStringLiteral("Hi"), {QString(), QString()}},
        {"", QStringLiteral("Hi"), {QString(), QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.ids) + " / " + std::to_string(c.text.size()));
        qputenv("SCRIPTED_CKL_IDS", c.ids);
        const VantiroRun run = VantiroProgram::run({QStringLiteral("send"), QStringLiteral("--to"),
                                                    QStringLiteral("447700900001,447700900002"), QStringLiteral("--text"), c.text});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        Outbox outbox;
        QString error;
        ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
        QStringList kept;
        for (const OutboxEntry::Recipient &recipient : outbox.entries({}, 1).value(0).recipients)
            for (const OutboxEntry::Part &part : recipient.parts) {
                EXPECT_EQ(part.state, PartState::Accepted);
                kept.append(part.gatewayId);
            }
        EXPECT_EQ(kept, c.kept);
    }
    qunsetenv("SCRIPTED_CKL_IDS");
}
