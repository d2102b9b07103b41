// The send sequence as its two front ends run it: the send job and `vantiro send` drive the
// scripted stand-in of the plug-in through the same calls and end the same way.

#include "messaging/job/SendJobLauncher.h"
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
