// Whole send jobs as the sending dialogs start them: through the installed plug-in and SMS
// component to the fake gateway, and through the scripted stand-in of the plug-in for the
// failures of the calls themselves. Each checks what reached the gateway, the job's log
// lines and the reports.

#include "messaging/job/SendJobLauncher.h"
#include "messaging/job/SendMsgsThread.h"
#include "shared/msgbox/MsgBoxDlg.h"
#include "tests/messaging/job/JobInstallation.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/gateway/FakeGateway.h"
#include "tests/support/gateway/PrivateKannel.h"

#include <gtest/gtest.h>

namespace {

// Thirty seconds, the longest runJob waits for a job. Reaching it fails the test instead of
// hanging it.
constexpr int kWaitMs = 30000;

// These texts are compared whole with what the job shows, so a changed letter in the job's wording
// must be changed here too.
const QString kTitle = QStringLiteral("Vantiro Send Message Manager");
const QString kConfigError = QStringLiteral("Vantiro Configuration Error");
const QString kDeliveryFailure = QStringLiteral("Message Deilvery Failure");
const QString kDeliveryFailed = QStringLiteral("Message Delivery Failre");
// Has no closing full stop, because corrupted() goes on with ". (Error # ...)". The report for a
// plug-in that cannot be created shows it just like this, without a tag.
const QString kCorrupted = QStringLiteral("Vantiro configuration files have been corrupted. Please re-install "
                                          "Vantiro and contact your vendor for further support");
// Must stay above kNotSent, whose initialiser reads it: the globals of one file are initialised
// from top to bottom.
const QString kCheck = QStringLiteral("Please check your Internet connection (proxy settings) and SMS-Gateway settings.");
const QString kNotSent = QStringLiteral("New message is not sent. ") + kCheck;
const QString kSentLine = QStringLiteral("Message Sent Successfully");

// The parts of a report that differ from one outcome to another. The title and the buttons are the
// same for all of them, so runJob checks those itself.
struct Report
{
    QString heading;
    QString message;
    // The picture of every failure report expected here; only kConfirmation sets another, 100.
    int picture = 101;

    // Lets whole vectors of reports be compared, so a missing, extra or reordered report fails a
    // test as well as a wrong text.
    bool operator==(const Report &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failed comparison, so
// it has to stay in the namespace of Report.
void PrintTo(const Report &r, std::ostream *os)
{
    *os << "{" << r.heading.toStdString() << " | " << r.message.toStdString() << " | " << r.picture << "}";
}

const Report kConfirmation{QStringLiteral("Message Delivery Confirmation"),
                           QStringLiteral("The message has been sent successfully to the intended recipient(s)"), 100};

// The tag names the step that failed: "CSMT:R:IP" gives a message ending in "further support.
// (Error # CSMT:R:IP)". The heading is a parameter because one failure, CSMT:R:IP:GL, comes under
// kDeliveryFailure instead of kConfigError.
Report corrupted(const QString &heading, const char *tag)
{
    return {heading, kCorrupted + QStringLiteral(". (Error # ") + QLatin1String(tag) + QLatin1Char(')')};
}

// Like corrupted(), but the heading is fixed and the text blames the connection or the gateway
// settings, not the installation.
Report checkSettings(const char *tag)
{
    return {kDeliveryFailed, kCheck + QStringLiteral(" (Error # ") + QLatin1String(tag) + QLatin1Char(')')};
}

// Runs one job to its end, as the main window would, and gives the reports it showed.
std::vector<Report> runJob(const CSendMsgData &data)
{
    // The responder and the box are declared outside the launcher's block, so both outlive the
    // launcher and the job that reports through them.
    RecordingResponder responder;
    CMsgBoxDlg box;
    {
        SendJobLauncher launcher;
        launcher.start(data, box);
        // A job that overruns is noted as a failure, but the reports shown so far are still
        // collected, which helps to see how far it got.
        EXPECT_TRUE(launcher.waitForAll(kWaitMs));
    }
    // Read only after the launcher is gone, in the order in which the reports were shown.
    std::vector<Report> reports;
    for (const RecordingResponder::Call &call : responder.calls()) {
        EXPECT_EQ(call.request.title, kTitle);
        EXPECT_EQ(call.request.buttons, 150);
        reports.push_back({call.request.heading, call.request.message, call.request.picture});
    }
    return reports;
}

// The image rows as the gateway's handset shows them.
QStringList rows(const QString &bitString)
{
    // The first 32 characters are skipped and the rest is cut into rows of 72 cells, a set cell
    // becoming "#" and a clear one ".": a row that begins "1010" is shown as "#.#.". A string of
    // 32 characters or fewer gives no rows, and a remainder shorter than 72 gives a short last
    // row.
    QStringList result;
    const QString cells = bitString.mid(32);
    for (qsizetype at = 0; at < cells.size(); at += 72) {
        QString row = cells.mid(at, 72);
        row.replace(QLatin1Char('1'), QLatin1Char('#')).replace(QLatin1Char('0'), QLatin1Char('.'));
        result.append(row);
    }
    return result;
}

// Links no plug-in in SetUp, because the tests differ in just that: some need the real one, some
// the scripted one, and one needs none at all.
class SendMsgsThreadTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no job is started against a
    // gateway that is not there.
    void SetUp() override { ASSERT_TRUE(m_gateway.isListening()); }

    FakeGateway m_gateway;
    JobInstallation m_install;
};

} // namespace

TEST_F(SendMsgsThreadTest, EachKindReachesTheGatewayAsItsMessageType)
{
    m_install.linkPlugin();
    // The network is null for the kinds that have none, and the checks below use that to tell a
    // logo from a picture.
    struct Case {
        const char *name;
        CSendMsgData data;
        GatewayDelivery::Kind kind;
        const char *text;
        const char *network;
    };
    // The first logo already carries its codes, "234 15", and they arrive unchanged. The second
    // gives names, in lower case and with a trailing space, and the job has to turn "pakistan "
    // and "U-FONE" into "410 03".
    const Case cases[] = {
        {"logo, United Kingdom network", JobRecords::logo(QStringLiteral("GB"), QStringLiteral("234 15")),
         GatewayDelivery::Kind::Logo, "", "234 15"},
        {"logo, Pakistan by name", JobRecords::logo(QStringLiteral("pakistan "), QStringLiteral("U-FONE")),
         GatewayDelivery::Kind::Logo, "", "410 03"},
        {"picture", JobRecords::picture(QStringLiteral("See you at 8")), GatewayDelivery::Kind::Picture,
         "See you at 8", nullptr},
        {"text", JobRecords::text(QStringLiteral("Hello from Vantiro")), GatewayDelivery::Kind::Text,
         "Hello from Vantiro", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_install.clearLog();
        // The gateway keeps the deliveries of the earlier cases, so each case looks for exactly
        // one more than before and then reads the last.
        const qsizetype before = m_gateway.deliveries().size();
        EXPECT_EQ(runJob(c.data), std::vector<Report>{kConfirmation});
        EXPECT_EQ(m_install.jobLines(), QStringList{kSentLine});

        const QList<GatewayDelivery> deliveries = m_gateway.deliveries();
        // Fatal, since last() below must not be called on an empty list.
        ASSERT_EQ(deliveries.size(), before + 1);
        const GatewayDelivery &delivery = deliveries.last();
        EXPECT_EQ(delivery.kind, c.kind);
        EXPECT_EQ(delivery.recipients, QStringList{JobRecords::kRecipient});
        EXPECT_EQ(delivery.from, QStringLiteral("Vantiro"));
        // A text has no image, so its case ends here; logos and pictures go on to the comparison
        // of their rows.
        if (c.kind == GatewayDelivery::Kind::Text) {
            EXPECT_EQ(delivery.text, QString::fromLatin1(c.text));
            continue;
        }
        EXPECT_EQ(delivery.image, rows(c.data.payload));
        // A logo is checked by the network it is addressed to, a picture by the text sent along
        // with it.
        if (c.network)
            EXPECT_EQ(delivery.network, QString::fromLatin1(c.network));
        else
            EXPECT_EQ(delivery.text, QString::fromLatin1(c.text));
    }
}

// The plug-in sees the cleaned recipients, their comma count and the proxy settings of
// Config.xml.
TEST_F(SendMsgsThreadTest, PluginReceivesCleanedArgumentsAndTheConfiguredProxy)
{
    m_install.linkScriptedPlugin(QString());
    m_install.writeConfig("<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">"
                          "<proxy Type=\"Custom\"><Port>3128</Port><User>ann</User></proxy></CONFIG>\n");
    CSendMsgData data = JobRecords::text(QStringLiteral("Hi\n"));
    // Spaces in front, and a comma and a line break at the end. Three numbers are left after
    // cleaning, so the plug-in must be told 3; counting the last comma as well would give 4.
    data.recipients = QStringLiteral("  923001234567,923007654321,447700900001,\n");
    data.sender = QStringLiteral(" Shop\n");
    EXPECT_EQ(runJob(data), std::vector<Report>{kConfirmation});

    EXPECT_EQ(m_install.scriptedCalls(),
              (QStringList{QStringLiteral("InitProxy(true|192.168.0.1|3128|ann|)"),
                           QStringLiteral("SendSMSMessage(923001234567,923007654321,447700900001|3|Shop|0|40|Hi|0|0|||"
                                          "|)")}));
}

TEST_F(SendMsgsThreadTest, WithoutThePlugInTheConfigurationIsReportedCorrupted)
{
    // No plug-in was linked, so creating it fails before any call is made. The user sees the
    // general text, and only the log tells the cause.
    EXPECT_EQ(runJob(JobRecords::text(QStringLiteral("Hi"))), (std::vector<Report>{{kConfigError, kCorrupted}}));
    EXPECT_EQ(m_install.jobLines(),
              QStringList{QStringLiteral(" CoCreateInstance Error: A specified class is not registered in the "
                                         "registration database.")});
    EXPECT_TRUE(m_gateway.deliveries().isEmpty());
}

TEST_F(SendMsgsThreadTest, GatewayRefusalIsReportedWithThePlugInsReason)
{
    m_install.linkPlugin();
    // The gateway's "ERR: 301, No Credit Left" comes back from the plug-in as "301 - No Credit
    // Left", which the report puts in brackets and the log line puts after its prefix.
    m_gateway.scriptFault(QStringLiteral("sendmsg"), GatewayFault::reply("ERR: 301, No Credit Left"));
    EXPECT_EQ(runJob(JobRecords::text(QStringLiteral("Hi"))),
              (std::vector<Report>{{kDeliveryFailure, kNotSent + QStringLiteral(" (301 - No Credit Left )")}}));
    EXPECT_EQ(m_install.jobLines(), QStringList{QStringLiteral("SendSMSMessage Error: 301 - No Credit Left")});
}

// An operator logo for a network the job has no codes for goes with empty codes, which the
// plug-in refuses; the report carries its reason.
TEST_F(SendMsgsThreadTest, LogoWithoutKnownCodesIsRefusedWithThePlugInsReason)
{
    m_install.linkPlugin();
    // The quotes are empty because the job found no country code for "India" and "Airtel" and
    // passed on an empty one.
    const QString codeRefusal = QStringLiteral("2007 - The country code '' is not 3 decimal digits");
    EXPECT_EQ(runJob(JobRecords::logo(QStringLiteral("India"), QStringLiteral("Airtel"))),
              (std::vector<Report>{{kDeliveryFailure, kNotSent + QStringLiteral(" (") + codeRefusal + QStringLiteral(" )")}}));
    EXPECT_EQ(m_install.jobLines(), QStringList{QStringLiteral("SendSMSMessage Error: ") + codeRefusal});
    // The plug-in refuses before anything is delivered.
    EXPECT_TRUE(m_gateway.deliveries().isEmpty());
}

// Every way a call on the plug-in can fail: the job's log lines, its reports, and whether
// the message still went.
TEST_F(SendMsgsThreadTest, EachFailedCallIsLoggedAndReported)
{
    // The system's own error texts, kept apart because several cases share them, each behind the
    // prefix of the call that failed.
    const QString unknownName = QStringLiteral("One or more of the names were not known");
    const QString noMember = QStringLiteral("The requested member does not exist, or the call to Invoke tried to set "
                                            "the value of a read-only property.");
    const QString exception = QStringLiteral("The application needs to raise an exception.");
    // The sends field tells whether SendSMSMessage was called, not whether it succeeded: with
    // "send-throws" and "send-false" it is true although the message is reported as failed.
    struct Case {
        const char *script;
        QStringList lines;
        std::vector<Report> reports;
        bool sends;
    };
    // One fault can give several reports. With "proxy-false,error-throws" InitProxy returns false,
    // GetLastError then throws, the job logs and reports that, and still goes on to send, so the
    // confirmation comes second. With "proxy-false" alone the reason can be read, and the job
    // stops after two failure reports.
    const Case cases[] = {
        {"no-InitProxy", {QStringLiteral(" GetIDsOfNames Error (IniProxy): ") + unknownName},
         {corrupted(kConfigError, "CSMT:R:IP")}, false},
        {"proxy-throws", {QStringLiteral(" Invoke (InitProxy):  ") + exception},
         {corrupted(kConfigError, "CSMT:R:IP:Inv")}, false},
        {"proxy-false", {QStringLiteral("Invoke(GetlastError): 7 - Scripted")},
         {{kDeliveryFailure, kNotSent}, checkSettings("CSMT:R:IP:Inv")}, false},
        // When the refusal cannot be explained the message still goes.
        {"proxy-false,no-GetLastError",
         {QStringLiteral(" GetIDsOfNames(GetLastError): ") + unknownName,
          QStringLiteral("Invoke(etlastError):  ") + noMember, kSentLine},
         {corrupted(kDeliveryFailure, "CSMT:R:IP:GL"), corrupted(kConfigError, "CSMT:R:IP:GL:Inv"), kConfirmation},
         true},
        {"proxy-false,error-throws", {QStringLiteral("Invoke(etlastError):  ") + exception, kSentLine},
         {corrupted(kConfigError, "CSMT:R:IP:GL:Inv"), kConfirmation}, true},
        {"no-SendSMSMessage", {QStringLiteral(" GetIDsOfNames(SendSMSMessage):  ") + unknownName},
         {corrupted(kConfigError, "CSMT:R:IP:SM:GIN")}, false},
        {"send-throws", {QStringLiteral("Invoke(SendSMSMessage):  ") + exception}, {checkSettings("CSMT:R:SM:Inv")},
         true},
        {"send-false", {QStringLiteral("SendSMSMessage Error: 7 - Scripted")},
         {{kDeliveryFailure, kNotSent + QStringLiteral(" (7 - Scripted )")}}, true},
        // A refusal whose reason cannot be read is still reported.
        {"send-false,no-GetLastError",
         {QStringLiteral(" GetIDsOfNames(GetLastError): ") + unknownName,
          QStringLiteral("Invoke(GetLastError):  ") + noMember},
         {checkSettings("CSMT:R:SM:Inv")}, true},
        {"send-false,error-throws", {QStringLiteral("Invoke(GetLastError):  ") + exception},
         {checkSettings("CSMT:R:SM:Inv")}, true},
    };
    m_install.linkScriptedPlugin(QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        qputenv("SCRIPTED_CKL", c.script);
        m_install.clearLog();
        EXPECT_EQ(runJob(JobRecords::text(QStringLiteral("Hi"))), c.reports);
        EXPECT_EQ(m_install.jobLines(), c.lines);
        // Exactly one call counts as sent, so a job that sent twice would fail the cases that
        // expect a send.
        const bool sent = m_install.scriptedCalls().filter(QStringLiteral("SendSMSMessage(")).size() == 1;
        EXPECT_EQ(sent, c.sends);
    }
}

// The plug-in a job creates is the one pluginlist names: a file that names none (as every
// file did before there was a choice) still sends through Clickatell's, naming Kannel sends
// the same message through the user's Kannel with nothing else changed, and a name no
// gateway has is reported without sending.
TEST_F(SendMsgsThreadTest, TheGatewayNamedInConfigXmlIsTheOneThatSends)
{
    if (!PrivateKannel::installed())
        GTEST_SKIP() << "Kannel is not installed (scripts/deps.sh installs it)";
    // Started before any configuration is written, since its address goes into the KNL section.
    PrivateKannel kannel;
    QString error;
    ASSERT_TRUE(kannel.start(&error)) << error.toStdString();
    // Both plug-ins are installed throughout, so the gateway attribute is all that differs between
    // the four runs.
    m_install.linkPlugin();
    m_install.linkKannelPlugin();
    // The attributes are put straight after number="2" inside the opening tag, so a value that is
    // not empty must begin with a space: ' gateway="KNL"' gives '<pluginlist number="2"
    // gateway="KNL">'.
    const auto writeConfig = [&](const QByteArray &listAttributes) {
        m_install.writeConfig(
            "<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">"
            "<proxy Type=\"No\"><Name>NULL</Name><Port>NULL</Port><User>NULL</User><Password>NULL</Password></proxy>"
            "<plugins><CKL><UserName>" + QByteArray(FakeGateway::kUser) + "</UserName><Password>"
            + QByteArray(FakeGateway::kPassword) + "</Password><APIID>" + QByteArray(FakeGateway::kApiId)
            + "</APIID></CKL><KNL><Url>" + kannel.sendsmsUrl().toUtf8() + "</Url><UserName>"
            + QByteArray(PrivateKannel::kUser) + "</UserName><Password>" + QByteArray(PrivateKannel::kPassword)
            + "</Password><From>Vantiro</From></KNL></plugins><pluginlist number=\"2\"" + listAttributes
            + "><plugin code=\"CKL\">Clickatell</plugin><plugin code=\"KNL\">Kannel</plugin></pluginlist>"
              "<user name=\"Vantiro\"/></CONFIG>\n");
    };
    const CSendMsgData logo = JobRecords::logo(QStringLiteral("GB"), QStringLiteral("234 15"));

    writeConfig("");
    EXPECT_EQ(runJob(logo), std::vector<Report>{kConfirmation});
    EXPECT_EQ(m_gateway.deliveries().size(), 1);
    EXPECT_TRUE(kannel.sink().messages().isEmpty());

    writeConfig(" gateway=\"KNL\"");
    EXPECT_EQ(runJob(logo), std::vector<Report>{kConfirmation}) << kannel.boxes().logTails().toStdString();
    // The job's confirmation does not show that the message has come out at the far end of Kannel,
    // so the test waits for it there before reading it.
    EXPECT_TRUE(kannel.waitForMessages(1));
    EXPECT_EQ(kannel.sink().messages().first().to(), JobRecords::kRecipient);
    // Still the one delivery of the first run: nothing went through Clickatell's as well.
    EXPECT_EQ(m_gateway.deliveries().size(), 1);

    // Naming the default outright must work like naming none, which brings the count to two.
    writeConfig(" gateway=\"CKL\"");
    EXPECT_EQ(runJob(logo), std::vector<Report>{kConfirmation});
    EXPECT_EQ(m_gateway.deliveries().size(), 2);

    // The lines of the three jobs before would otherwise be counted with the single one expected
    // here.
    m_install.clearLog();
    writeConfig(" gateway=\"SMPP\"");
    EXPECT_EQ(runJob(logo), std::vector<Report>{corrupted(kConfigError, "CSMT:R:GW")});
    ASSERT_EQ(m_install.jobLines().size(), 1);
    EXPECT_TRUE(m_install.jobLines().first().contains(QStringLiteral("\"SMPP\""))) << m_install.jobLines().first().toStdString();
    // Both counts stand where the earlier runs left them, so the job did not fall back on another
    // gateway.
    EXPECT_EQ(m_gateway.deliveries().size(), 2);
    EXPECT_EQ(kannel.sink().messages().size(), 1);
}
