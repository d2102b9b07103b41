/*
 * Drives CCKL through its public calls and checks three results against each other: the requests a
 * gateway receives, the lines in the installation's log and the text of GetLastError. The CKLTest
 * fixture holds a gateway inside the test process, an installation with a good account and one
 * plug-in object, while the memory test runs its gateway as a separate process. A send needs
 * InitProxy before it and a successful send uses that up, so armAndSend pairs the two and send
 * leaves the arming to the test. GetLastError writes a log line of its own, so the order of that
 * call and of reading the log matters.
 */
#include "plugin/CKL.h"

#include "bitmap/BitString.h"
#include "bitmap/HexString.h"
#include "platform/protect/DataProtection.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gateway/FakeGateway.h"
#include "tests/support/gateway/ForwardProxy.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <sys/prctl.h>

namespace {

const QString kRecipient = QStringLiteral("447700900001");
const QString kSecondRecipient = QStringLiteral("447700900002");
const QString kSender = QStringLiteral("Vantiro");
// The line a send logs when the object is not armed. Tests look for it to tell an armed object
// from a disarmed one, so it has to match the plug-in's text exactly.
const QString kNotSetLine = QStringLiteral("CKL:SendSMSMessage() can not continue:- PROXY IS NOT SET -- returning");

// Builds an image as a string of '0' and '1': the header for the kind, then one character per
// cell. The cells alternate, and the term i / 72 shifts the pattern by one after each 72 cells.
// Cell 0 gives '1' and cell 71 gives '0'; cell 72 gives (1 + 72) % 2 = 1, so '0' again, and cell
// 73 gives '1'.
QString bitString(ImageKind kind)
{
    QString bits = BitString::header(kind);
    for (int i = 0; i < ImageKinds::cellCount(kind); ++i)
        bits.append((i / 72 + i) % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    return bits;
}

// One SendSMSMessage call's arguments, with the values the main program would pass for a
// text message.
struct Message
{
    QString recipients = kRecipient;
    qint16 totalRecips = 0;
    QString sender = kSender;
    qint16 msgType = 40;
    QString data = QStringLiteral("Hello there");
    qint32 timeDelay = 0;
    qint16 isUnicode = 0;
    // Empty but not null. The plug-in tells the two apart for a logo: a null country is reported
    // as missing (2005), an empty one as invalid (2007).
    QString country = QStringLiteral("");
    QString network = QStringLiteral("");
    QString pictureText = QStringLiteral("");
};

// A logo that passes the plug-in's checks. The failure cases start from it and spoil one value
// each, so the country, the network and the full image length all have to stay valid here.
Message logoMessage()
{
    Message m;
    m.msgType = 50;
    m.data = bitString(ImageKind::Logo);
    m.country = QStringLiteral("410");
    m.network = QStringLiteral("01");
    return m;
}

// A picture with a short text, long enough to need several parts at the gateway. Types 45, 49 and
// 51 all end up as a picture, so the type can be passed in.
Message pictureMessage(qint16 type = 45)
{
    Message m;
    m.msgType = type;
    m.data = bitString(ImageKind::Picture);
    m.pictureText = QStringLiteral("Hi");
    return m;
}

// Gives each test its own gateway, installation and plug-in object, so that recorded requests, log
// lines and the object's remembered account and error do not carry over from one test to the next.
class CKLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on without a
        // gateway to talk to.
        ASSERT_TRUE(m_gateway.isListening());
        m_install.writeAccount(QString::fromLatin1(FakeGateway::kUser), QString::fromLatin1(FakeGateway::kPassword),
                               QString::fromLatin1(FakeGateway::kApiId));
        m_plugin = std::make_unique<CCKL>();
    }

    // Passes the message on without arming the object first. The number of concatenated parts is
    // fixed at 0 and the argument between network and picture text is a null string.
    bool send(const Message &m)
    {
        return m_plugin->SendSMSMessage(m.recipients, m.totalRecips, m.sender, 0, m.msgType, m.data, m.timeDelay,
                                        m.isUnicode, m.country, m.network, QString(), m.pictureText);
    }

    // Arms the object with the proxy switched off and sends. Arming anew before each send is
    // needed because a successful send leaves the object disarmed.
    bool armAndSend(const Message &m)
    {
        m_plugin->InitProxy(false, QString(), QString(), QString(), QString());
        return send(m);
    }

    // Whether the object is still armed: a further call stops at the proxy check or not.
    bool stillArmed()
    {
        // An earlier refusal may have left the same line in the log, so the log is emptied first.
        // The probe is a real send: it wipes what the test has logged so far, can reach the
        // gateway, and disarms the object if it succeeds. Read the log and the requests before
        // calling this.
        m_install.clearLog();
        send(Message());
        return !m_install.logMessages().contains(kNotSetLine);
    }

    QList<GatewayRequest> sendRequests() const { return m_gateway.requests(QStringLiteral("sendmsg")); }

    // Members are destroyed in reverse order, so the plug-in object goes first, while the
    // installation and the gateway it was used with still exist.
    FakeGateway m_gateway;
    PluginInstallation m_install;
    std::unique_ptr<CCKL> m_plugin;
};

} // namespace

// With no failure recorded both the number and the description are empty, which leaves just the
// separator. GetLastError has to be called before the log is compared, since the one line expected
// there is written by that call.
TEST_F(CKLTest, FreshObjectReportsNoFailure)
{
    EXPECT_EQ(m_plugin->GetLastError(), QStringLiteral(" - "));
    EXPECT_EQ(m_install.logMessages(),
              QStringList{QStringLiteral("CKL:GetLastError ()  was called. Return value was :' - ")});
}

// Pins the whole log of a plain text send, so an added, missing or reordered line fails the test.
// GetLastError must not be called before the comparison, because its own line would be part of the
// log.
TEST_F(CKLTest, TextMessageIsSentAndEveryStepLogged)
{
    // The unknown element stands last in the document but shows up first in the log, because the
    // children are taken from the last to the first: Extra, APIID, Password, UserName.
    m_install.writeCklChildren("<UserName>tester</UserName><Password>s3cret!</Password><APIID>3141592</APIID><Extra>x</Extra>");
    // The proxy is off, yet the name and port still appear in the log line of InitProxy, which
    // records the arguments as given.
    ASSERT_TRUE(m_plugin->InitProxy(false, QStringLiteral("proxy.example"), QStringLiteral("8080"), QString(), QString()));
    Message m;
    m.totalRecips = 0;
    ASSERT_TRUE(send(m));

    const QStringList expected = {
        QStringLiteral("CKL:InitProxy() was called:- IsProxy = FALSE, ProxyName = proxy.example , ProxyPort = 8080"),
        QStringLiteral("CKL:SendSMSMessage() was called; Parameters were : [RecipientsList] = 447700900001 , "
                       "[TotalRecips] = 0 , [Sender] = Vantiro , [NumOfConcats] = 0 , [MsgType] = 40 , "
                       "[MessageData] = Hello there , [timeDelay] = 0 , [IsUnicode] = 0;"),
        QStringLiteral("CKL:SndSMSMessage->Config File Name Taken : ") + m_install.configPath(),
        QStringLiteral("CKL:SndSMSMessage->Config Path taken, registry closed"),
        QStringLiteral("CKL:SndSMSMessage->Invalid CKL Tag: Extra"),
        QStringLiteral("CKL:SndSMSMessage->Taking CKL APIID : 3141592"),
        QStringLiteral("CKL:SndSMSMessage->Taking CKL Password : "),
        QStringLiteral("CKL:SndSMSMessage->Taking CKL UserName : tester"),
        QStringLiteral("CKL:  Starting Initialization of  Clickatell GPD  "),
        QStringLiteral("CKL:Clickatell GPD Initialization Successful using ProgID 'SMS_COMAPI.SMS'"),
        QStringLiteral("CKL:ConfiguringProxy was successful"),
        QStringLiteral("CKL:GPD-MsgType was set as "),
        QStringLiteral("CKL:GPD-SmsFROM was set as Vantiro"),
        QStringLiteral("CKL:GPD-SmsUNICODE was set as 0"),
        QStringLiteral("CKL:GPD-SmsDELIVERY_TIME was set as 0"),
        QStringLiteral("CKL:GPD-SendSimpleSMS() was called , using GetBuffer(0) for All CString parameter "),
        QStringLiteral("CKL:GPD: Message Binary: Hello there \nThe Original Sent String: Hello there"),
        QStringLiteral("CKL:Result = ID* - Message was sent successfully"),
    };
    EXPECT_EQ(m_install.logMessages(), expected);
    // The Password line in the log ends after its colon. This check covers the whole log file, in
    // case the value turns up in some other line.
    EXPECT_FALSE(m_install.logBytes().contains(FakeGateway::kPassword));

    const QList<GatewayRequest> requests = sendRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].field(QStringLiteral("user")), QStringLiteral("tester"));
    EXPECT_EQ(requests[0].field(QStringLiteral("password")), QString::fromLatin1(FakeGateway::kPassword));
    EXPECT_EQ(requests[0].field(QStringLiteral("api_id")), QStringLiteral("3141592"));
    EXPECT_EQ(requests[0].field(QStringLiteral("to")), kRecipient);
    EXPECT_EQ(requests[0].field(QStringLiteral("from")), kSender);
    EXPECT_EQ(requests[0].field(QStringLiteral("text")), QStringLiteral("Hello there"));
    // A plain text fits one message and goes without a user data header; the logo and picture
    // tests expect one.
    EXPECT_FALSE(requests[0].hasField(QStringLiteral("udh")));
}

// Sends one message per type number with the same object and compares the kind the gateway
// recognised with the type lines in the log. Several numbers share a kind: 43 and 50 are logos,
// while 45, 49 and 51 are pictures.
TEST_F(CKLTest, MessageKindsReachTheGatewayAsTheirType)
{
    const struct {
        Message message;
        GatewayDelivery::Kind kind;
        // The full list of type lines in order, not a selection. Type 49 logs two of them, first
        // the one it shares with type 42 and then the picture line.
        QStringList typeLines;
    } cases[] = {
        {Message(), GatewayDelivery::Kind::Text, {QStringLiteral("CKL:GPD-MsgType was set as ")}},
        {[] { Message m; m.msgType = 42; return m; }(), GatewayDelivery::Kind::Flash,
         {QStringLiteral("D-MsgType was set as ")}},
        {logoMessage(), GatewayDelivery::Kind::Logo, {QStringLiteral("CKL:GPD-MsgType was set as SMS_TYPE_NOKIA_OLOGO")}},
        {[] { Message m = logoMessage(); m.msgType = 43; return m; }(), GatewayDelivery::Kind::Logo,
         {QStringLiteral("CKL:GPD-MsgType was set as SMS_TYPE_NOKIA_OLOGO")}},
        {pictureMessage(45), GatewayDelivery::Kind::Picture, {QStringLiteral("CKL:GPD-MsgType was set as SMS_TYPE_NOKIA_PICMSG")}},
        {pictureMessage(51), GatewayDelivery::Kind::Picture, {QStringLiteral("CKL:GPD-MsgType was set as SMS_TYPE_NOKIA_PICMSG")}},
        {pictureMessage(49), GatewayDelivery::Kind::Picture,
         {QStringLiteral("D-MsgType was set as "), QStringLiteral("CKL:GPD-MsgType was set as SMS_TYPE_NOKIA_PICMSG")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.msgType);
        m_install.clearLog();
        // Deliveries pile up over the cases, so each case is measured against the count before its
        // own send.
        const qsizetype before = m_gateway.deliveries().size();
        ASSERT_TRUE(armAndSend(c.message));
        const QList<GatewayDelivery> deliveries = m_gateway.deliveries();
        ASSERT_EQ(deliveries.size(), before + 1);
        EXPECT_EQ(deliveries.last().kind, c.kind);
        EXPECT_EQ(deliveries.last().recipients, QStringList{kRecipient});

        QStringList typeLines;
        for (const QString &line : m_install.logMessages()) {
            // Matches the part that both spellings of the line have in common, so that lines
            // starting with "D-" are collected as well as those starting with "CKL:GPD-".
            if (line.contains(QStringLiteral("MsgType was set as")))
                typeLines.append(line);
        }
        EXPECT_EQ(typeLines, c.typeLines);
    }
}

// Puts line breaks and an escape character into the text and the sender, followed by a copy of the
// success line. The log has to show them as visible escapes, so that a value stays inside the
// entry it belongs to.
TEST_F(CKLTest, ValuesInTheLogCannotStartALineOfTheirOwn)
{
    const QString forged = QStringLiteral("CKL:Result = ID* - Message was sent successfully");
    Message m;
    m.data = QStringLiteral("Hi\r\n17/12/26,10:45>>") + forged + QStringLiteral(" 0");
    m.sender = QStringLiteral("Van\ntiro\x1b[2J");
    ASSERT_TRUE(armAndSend(m));
    const QStringList messages = m_install.logMessages();
    // The one match is the real result of this send. If the line break in the text were written as
    // it is, the copy could show up as a second entry.
    EXPECT_EQ(messages.count(forged), 1) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("CKL:GPD-SmsFROM was set as Van\\ntiro\\x1b[2J")))
        << messages.join(u'|').toStdString();
    // The line break before "The Original Sent String" belongs to the plug-in's own format and
    // stays a real one; those that came with the value appear as \r\n in letters.
    EXPECT_TRUE(messages.contains(QStringLiteral("CKL:GPD: Message Binary: Hi\\r\\n17/12/26,10:45>>") + forged +
                                  QStringLiteral(" 0 \nThe Original Sent String: Hi\\r\\n17/12/26,10:45>>") + forged +
                                  QStringLiteral(" 0")));
}

// A logo travels in a single request, with the network code in front of the image data. The
// gateway reads the code back as "410 01".
TEST_F(CKLTest, OperatorLogoGoesWithItsNetworkInOneMessage)
{
    ASSERT_TRUE(armAndSend(logoMessage()));
    // The network code has the digits of each byte swapped and an odd digit filled up with F: 410
    // becomes 14 F0 and 01 becomes 10, which gives 14F010.
    const QString data = QStringLiteral("14F010") + HexString::fromBits(bitString(ImageKind::Logo));
    const QList<GatewayRequest> requests = sendRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].field(QStringLiteral("udh")), QStringLiteral("06050415820000"));
    // Both sides are lowered because only the value of the hex digits matters here, not their
    // case.
    EXPECT_EQ(requests[0].field(QStringLiteral("data")).toLower(), data.toLower());
    ASSERT_EQ(m_gateway.deliveries().size(), 1);
    EXPECT_EQ(m_gateway.deliveries()[0].network, QStringLiteral("410 01"));
    EXPECT_TRUE(m_install.logMessages().contains(QStringLiteral("CKL:GPD: Message Binary: ") + bitString(ImageKind::Logo) +
                                                 QStringLiteral(" \nThe Original Sent String: ") + data));
}

// A picture is too long for one message, so the test checks the header of each part, joins the
// data again and expects the gateway to see one delivery.
TEST_F(CKLTest, PictureMessageIsSubmittedInPartsThatRebuildItsData)
{
    const Message m = pictureMessage();
    ASSERT_TRUE(armAndSend(m));
    // The data sent starts with a prefix that carries the picture text: 0002 is its length in
    // bytes and 4869 is "Hi" in hex. Changing the text in pictureMessage changes this prefix.
    const QString data = QStringLiteral("300000024869020100") + HexString::fromBits(m.data);
    EXPECT_TRUE(m_install.logMessages().contains(QStringLiteral("CKL:GPD: Message Binary: ") + m.data +
                                                 QStringLiteral(" \nThe Original Sent String: ") + data));

    const QList<GatewayRequest> parts = sendRequests();
    // With fewer than two parts the loop below would prove nothing about splitting.
    ASSERT_GE(parts.size(), 2);
    QString rebuilt;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString udh = parts[i].field(QStringLiteral("udh")).toUpper();
        EXPECT_TRUE(udh.startsWith(QStringLiteral("0B0504158A00000003"))) << udh.toStdString();
        // The fixed start is 18 hex digits, or 9 bytes. Digits 18 and 19 are the reference, which
        // is not checked, digits 20 and 21 hold the number of parts, and digits 22 and 23 the
        // position of this part, counted from 1.
        EXPECT_EQ(udh.mid(20, 2).toInt(nullptr, 16), parts.size());
        EXPECT_EQ(udh.mid(22, 2).toInt(nullptr, 16), i + 1);
        rebuilt += parts[i].field(QStringLiteral("data"));
    }
    EXPECT_EQ(rebuilt.toLower(), data.toLower());
    ASSERT_EQ(m_gateway.deliveries().size(), 1);
    EXPECT_EQ(m_gateway.deliveries()[0].text, QStringLiteral("Hi"));
}

// The id the gateway gave each request, as its record of the replies shows, recipient-major.
QStringList repliedIds(const QList<GatewayRequest> &parts, const QStringList &recipients)
{
    QStringList ids;
    for (const QString &number : recipients) {
        for (const GatewayRequest &part : parts) {
            // Stays empty when the reply to this part has no id line for the number, so a refused
            // recipient still takes up its place in the list.
            QString id = QStringLiteral("");
            // The id lies between "ID: " and the next space. In "ID: abc To: 447700900001" the
            // search starts at index 4, past the space at index 3, finds the next one at 7 and
            // takes 7 - 4 = 3 characters, "abc".
            for (const QByteArray &line : part.reply.split('\n'))
                if (line.startsWith("ID: ") && line.endsWith(" To: " + number.toLatin1()))
                    id = QString::fromLatin1(line.mid(4, line.indexOf(' ', 4) - 4));
            ids.append(id);
        }
    }
    return ids;
}

// Follows the id list through three sends on one object: a full success, a partial refusal and a
// message that is never submitted. The list describes the latest send alone and must not keep ids
// from the one before.
TEST_F(CKLTest, MessageIdsAreTheGatewaysForEachRecipientAndPart)
{
    EXPECT_TRUE(m_plugin->MessageIds().isEmpty());
    Message m = pictureMessage();
    m.recipients = kRecipient + QLatin1Char(',') + kSecondRecipient;
    ASSERT_TRUE(armAndSend(m));
    const QList<GatewayRequest> parts = sendRequests();
    ASSERT_GE(parts.size(), 2);
    // Read by name, as the send sequence reads it.
    const QStringList ids = m_plugin->property("MessageIds").toStringList();
    EXPECT_EQ(ids, repliedIds(parts, {kRecipient, kSecondRecipient}));
    EXPECT_EQ(ids.size(), 2 * parts.size());
    // In Qt a null string compares equal to an empty one, so this finds an empty entry of either
    // sort.
    EXPECT_FALSE(ids.contains(QString()));

    // Without this the requests read further down would still include the picture parts of the
    // first send.
    m_gateway.clearRequests();
    m_gateway.refuseRecipient(kRecipient, QStringLiteral("ERR: 114, Cannot route message"));
    Message text;
    text.recipients = m.recipients;
    EXPECT_FALSE(armAndSend(text));
    const QStringList refused = m_plugin->MessageIds();
    // The send as a whole failed, yet the list has an entry for both recipients. The refused one
    // is empty, so a caller can match ids to numbers by position.
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused[0], QString());
    EXPECT_EQ(refused[1], repliedIds(sendRequests(), {kSecondRecipient}).value(0));
    EXPECT_FALSE(refused[1].isEmpty());

    // An unknown type fails before anything is submitted; the list must be empty afterwards
    // instead of still showing the ids of the previous send.
    Message unknown;
    unknown.msgType = 77;
    EXPECT_FALSE(armAndSend(unknown));
    EXPECT_TRUE(m_plugin->MessageIds().isEmpty());
}

// One refusal among two recipients makes the whole send return false. The object stays armed,
// unlike after a success.
TEST_F(CKLTest, OneRefusedRecipientFailsTheMessageAndKeepsTheObjectArmed)
{
    m_gateway.refuseRecipient(kSecondRecipient, QStringLiteral("ERR: 114, Cannot route message"));
    Message m;
    m.recipients = kRecipient + QLatin1Char(',') + kSecondRecipient;
    m.totalRecips = 1;
    EXPECT_FALSE(armAndSend(m));

    const QString lastError = m_plugin->GetLastError();
    EXPECT_TRUE(lastError.startsWith(QStringLiteral("114 - Cannot route message"))) << lastError.toStdString();
    const QStringList lines = m_install.logMessages();
    ASSERT_GE(lines.size(), 2);
    // GetLastError has already been called and its line is the last one, so the result of the send
    // is the line before it.
    const QString resultLine = lines[lines.size() - 2];
    EXPECT_TRUE(resultLine.startsWith(QStringLiteral("CKL:RESULT = ERSendSimpleSMS failed -- Error = ERR: 114, Cannot route message")))
        << resultLine.toStdString();
    EXPECT_TRUE(resultLine.contains(QStringLiteral("GPD Reported - Error NO = 114 Description = Cannot route message")))
        << resultLine.toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("CKL:GetLastError ()  was called. Return value was :'") + lastError);
    EXPECT_TRUE(stillArmed());
}

// The gateway's reply "ERR: 301, No Credit Left" is split into number and description, and
// GetLastError joins them as "301 - No Credit Left". Since a later success does not reset that
// text, the return value of the send is what tells success from failure.
TEST_F(CKLTest, GatewayRefusalIsLoggedAndExplainedByGetLastError)
{
    m_gateway.scriptFault(QStringLiteral("sendmsg"), GatewayFault::reply("ERR: 301, No Credit Left"));
    EXPECT_FALSE(armAndSend(Message()));
    const QStringList lines = m_install.logMessages();
    ASSERT_FALSE(lines.isEmpty());
    // The log was read before GetLastError was called, so the result line is still the last one
    // here.
    EXPECT_EQ(lines.last(), QStringLiteral("CKL:RESULT = ERSendSimpleSMS failed -- Error = ERR: 301, No Credit Left"
                                           "GPD Reported - Error NO = 301 Description = No Credit Left"));
    EXPECT_EQ(m_plugin->GetLastError(), QStringLiteral("301 - No Credit Left"));
    EXPECT_TRUE(stillArmed());
    // A later success keeps the recorded failure.
    m_gateway.clearFaults();
    EXPECT_TRUE(armAndSend(Message()));
    EXPECT_EQ(m_plugin->GetLastError(), QStringLiteral("301 - No Credit Left"));
}

// Each failure the plug-in finds before submitting: its log line, whether the object stays
// armed and what GetLastError then says.
TEST_F(CKLTest, FailuresBeforeSubmissionAreLoggedAndExplained)
{
    struct Case {
        const char *name;
        // Runs after a good account has been written, so each case changes just the one thing it
        // is about.
        std::function<void(PluginInstallation &)> prepare;
        Message message;
        // Compared with the last line in the log, so nothing may be logged after it by the failing
        // send.
        QString logLine;
        bool armedAfter;
        // The start of the error text, in most cases just the number. The description is checked
        // separately for not being empty.
        QString errorPrefix;
    };
    const auto noChange = [](PluginInstallation &) {};
    // Four bits short of the 1040 that the plug-in expects for a logo, as the expected log line
    // says.
    QString shortLogo = bitString(ImageKind::Logo).left(1036);
    Message badLogo = logoMessage();
    badLogo.data = shortLogo;
    Message textTooLong = pictureMessage();
    textTooLong.pictureText = QString(256, QLatin1Char('a'));
    Message unknownType;
    unknownType.msgType = 41;
    Message noCountry = logoMessage();
    // Null stands for a code that was not given, in contrast to the empty string used for
    // emptyCountry below. The two lead to different errors.
    noCountry.country = QString();
    Message noNetwork = logoMessage();
    noNetwork.network = QString();
    Message emptyCountry = logoMessage();
    emptyCountry.country = QStringLiteral("");
    Message longNetwork = logoMessage();
    longNetwork.network = QStringLiteral("010");

    // Two rows leave the object disarmed: the missing component and the unknown message type. The
    // unknown type adds no log line of its own, so the last line is the one about the proxy. A
    // missing Config.xml is reported as missing settings (2004), while a file that does not parse
    // is a load failure (2003).
    const Case cases[] = {
        {"unreadable Config.xml", [](PluginInstallation &i) { i.writeConfig("<CONFIG><plugins><CKL>"); }, Message(),
         QStringLiteral("CKL:SndSMSMessage->Can not Load Config.xml File"), true, QStringLiteral("2003 - ")},
        {"no CKL element", [](PluginInstallation &i) { i.writeConfig("<CONFIG xmlns=\"Vantiro Configuration Document\"><plugins/></CONFIG>"); },
         Message(), QStringLiteral("CKL:SndSMSMessage->Can not find the CKL Configurations Settings"), true, QStringLiteral("2004 - ")},
        {"no Config.xml", [](PluginInstallation &i) { QFile::remove(i.configPath()); }, Message(),
         QStringLiteral("CKL:SndSMSMessage->Can not find the CKL Configurations Settings"), true, QStringLiteral("2004 - ")},
        {"no component", [](PluginInstallation &i) { i.removeComponent(); }, Message(),
         QStringLiteral("CKL:Initialization of  Clickatell failed."), false,
         QStringLiteral("-2147221164 - A specified class is not registered in the registration database.")},
        {"no country code", noChange, noCountry, QStringLiteral("CKL:GPD-No Country Code was specified"), true, QStringLiteral("2005 - ")},
        {"no network code", noChange, noNetwork, QStringLiteral("CKL:GPD-No Network Code was specified"), true, QStringLiteral("2006 - ")},
        {"empty country code", noChange, emptyCountry, QStringLiteral("CKL:GPD-Invalid Country Code was specified : "), true,
         QStringLiteral("2007 - ")},
        {"long network code", noChange, longNetwork, QStringLiteral("CKL:GPD-Invalid Network Code was specified : 010"), true,
         QStringLiteral("2008 - ")},
        {"incomplete logo", noChange, badLogo,
         QStringLiteral("CKL:GPD-Invalid image data was specified; length = 1036, expected 1040"), true, QStringLiteral("2009 - ")},
        {"picture text too long", noChange, textTooLong, QStringLiteral("CKL:GPD-Picture text too long : 256 bytes"), true,
         QStringLiteral("2010 - ")},
        {"unknown message type", noChange, unknownType, QStringLiteral("CKL:ConfiguringProxy was successful"), false,
         QStringLiteral("2011 - The message type 41 is not known")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new installation and object for each case, because a plug-in object remembers account
        // values from earlier sends and could hide a configuration that is now broken.
        PluginInstallation install;
        install.writeAccount(QString::fromLatin1(FakeGateway::kUser), QString::fromLatin1(FakeGateway::kPassword),
                             QString::fromLatin1(FakeGateway::kApiId));
        c.prepare(install);
        CCKL plugin;
        m_gateway.clearRequests();
        plugin.InitProxy(false, QString(), QString(), QString(), QString());
        EXPECT_FALSE(plugin.SendSMSMessage(c.message.recipients, 0, c.message.sender, 0, c.message.msgType,
                                           c.message.data, 0, 0, c.message.country, c.message.network, QString(),
                                           c.message.pictureText));
        // Must be read before GetLastError is called below, or the last line would be the one from
        // that call.
        const QStringList lines = install.logMessages();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last(), c.logLine);
        EXPECT_TRUE(sendRequests().isEmpty());
        const QString lastError = plugin.GetLastError();
        EXPECT_TRUE(lastError.startsWith(c.errorPrefix)) << lastError.toStdString();
        // Takes what follows the first " - ". The minus sign of a negative number does not count
        // as the separator, since it has no space before it.
        EXPECT_FALSE(lastError.section(QStringLiteral(" - "), 1).isEmpty()) << "no description";

        // The same probe as stillArmed, but on this case's own object. An armed object may well
        // fail again for the same cause; only the line about the unset proxy shows that it was
        // disarmed.
        install.clearLog();
        plugin.SendSMSMessage(kRecipient, 0, kSender, 0, 40, QStringLiteral("x"), 0, 0, QString(), QString(), QString(), QString());
        EXPECT_EQ(!install.logMessages().contains(kNotSetLine), c.armedAfter);
    }
}

// A missing component leaves three lines at the end of the log: the start, the error with the
// ProgID and the system's text, and the general failure.
TEST_F(CKLTest, ComponentCreationFailureNamesTheProgId)
{
    m_install.removeComponent();
    EXPECT_FALSE(armAndSend(Message()));
    const QStringList lines = m_install.logMessages();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("CKL:  Starting Initialization of  Clickatell GPD  "));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(
        QStringLiteral("CKL:Error initializing Clickatell GPD using ProgID 'SMS_COMAPI.SMS'A specified class is not registered")));
    // GetLastError adds its own ending to the system's description, so callers see which step
    // failed.
    EXPECT_TRUE(m_plugin->GetLastError().endsWith(QStringLiteral("(CKL: Error Loading DLL)")));
}

// Uses send on a new object that has never been armed. The gateway's full record is checked, not
// just the sendmsg requests, so no other request may have gone out either.
TEST_F(CKLTest, SendWithoutInitProxyIsRefused)
{
    EXPECT_FALSE(send(Message()));
    EXPECT_EQ(m_install.logMessages().last(), kNotSetLine);
    EXPECT_TRUE(m_plugin->GetLastError().startsWith(QStringLiteral("2001 - ")));
    EXPECT_TRUE(m_gateway.requests().isEmpty());
}

// A success uses up the arming. The second send is stopped before the gateway, which still shows
// one request, and works again after another InitProxy.
TEST_F(CKLTest, EverySubmissionNeedsItsOwnInitProxy)
{
    ASSERT_TRUE(armAndSend(Message()));
    EXPECT_FALSE(send(Message()));
    EXPECT_EQ(m_install.logMessages().last(), kNotSetLine);
    EXPECT_EQ(sendRequests().size(), 1);
    EXPECT_TRUE(armAndSend(Message()));
    EXPECT_EQ(sendRequests().size(), 2);
}

// InitProxy accepts an empty host and a port above 65535 and returns true; the settings are
// refused only when the send applies them. Such a refusal disarms the object, whereas one by the
// gateway does not.
TEST_F(CKLTest, RefusedProxyDisarmsAndIsExplained)
{
    ASSERT_TRUE(m_plugin->InitProxy(true, QStringLiteral(""), QStringLiteral("99999"), QStringLiteral("u"), QStringLiteral("p")));
    EXPECT_FALSE(send(Message()));
    const QStringList lines = m_install.logMessages();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("CKL:ConfiguringProxy failed  -- Error = ERR")))
        << lines.last().toStdString();
    EXPECT_TRUE(m_plugin->GetLastError().startsWith(QStringLiteral("1009 - ")));
    EXPECT_TRUE(sendRequests().isEmpty());
    EXPECT_FALSE(stillArmed());
}

// Sends three times with one object, with the proxy off, on and off again. The order matters,
// because the last step shows that a proxy used before is dropped.
TEST_F(CKLTest, ProxySettingsFollowTheLastInitProxy)
{
    ForwardProxy proxy;
    ASSERT_TRUE(proxy.listen());
    const QString port = QString::number(proxy.port());

    // Switched off on a fresh object: the texts are not taken, the message goes direct.
    m_plugin->InitProxy(false, QStringLiteral("127.0.0.1"), port, QString(), QString());
    ASSERT_TRUE(send(Message()));
    EXPECT_TRUE(proxy.targets().isEmpty());

    m_plugin->InitProxy(true, QStringLiteral("127.0.0.1"), port, QStringLiteral("puser"), QStringLiteral("ppass"));
    ASSERT_TRUE(send(Message()));
    ASSERT_EQ(proxy.targets().size(), 1);
    EXPECT_TRUE(proxy.targets()[0].endsWith("/http/sendmsg"));

    // The count of targets stays at 1, so this send went around the proxy that the second one had
    // used, and the send succeeds although a different host is named.
    m_plugin->InitProxy(false, QStringLiteral("other.example"), QStringLiteral("1"), QString(), QString());
    ASSERT_TRUE(send(Message()));
    EXPECT_EQ(proxy.targets().size(), 1);

    const QStringList lines = m_install.logMessages();
    EXPECT_TRUE(lines.contains(QStringLiteral("CKL:InitProxy() was called:- IsProxy = TRUE, ProxyName = 127.0.0.1 , ProxyPort = ") + port));
    EXPECT_TRUE(lines.contains(QStringLiteral("CKL:InitProxy() was called:- IsProxy = FALSE, ProxyName = other.example , ProxyPort = 1")));
    EXPECT_FALSE(m_install.logBytes().contains("ppass"));
}

// The children are handled from the end of the document, so "someone-else" is stored first and
// "tester" replaces it. Both values are logged, in that order.
TEST_F(CKLTest, AccountIsTakenLastChildFirstSoTheFirstInTheDocumentWins)
{
    m_install.writeCklChildren("<UserName>tester</UserName><Password>s3cret!</Password><APIID>3141592</APIID>"
                               "<UserName>someone-else</UserName>");
    ASSERT_TRUE(armAndSend(Message()));
    ASSERT_EQ(sendRequests().size(), 1);
    EXPECT_EQ(sendRequests()[0].field(QStringLiteral("user")), QStringLiteral("tester"));
    const QStringList lines = m_install.logMessages();
    EXPECT_LT(lines.indexOf(QStringLiteral("CKL:SndSMSMessage->Taking CKL UserName : someone-else")),
              lines.indexOf(QStringLiteral("CKL:SndSMSMessage->Taking CKL UserName : tester")));
}

TEST_F(CKLTest, AccountValuesMissingLaterKeepWhatAnEarlierCallRead)
{
    ASSERT_TRUE(armAndSend(Message()));
    // The configuration is read again on each send. This one has neither password nor API id, so
    // the second request can get them only from what the object kept from the first.
    m_install.writeCklChildren("<UserName>tester</UserName>");
    ASSERT_TRUE(armAndSend(Message()));
    const QList<GatewayRequest> requests = sendRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].field(QStringLiteral("password")), QString::fromLatin1(FakeGateway::kPassword));
    EXPECT_EQ(requests[1].field(QStringLiteral("api_id")), QString::fromLatin1(FakeGateway::kApiId));
}

// The sender and delivery time are checked in the request itself, the Unicode flag through its log
// line.
TEST_F(CKLTest, SendOptionsReachTheComponent)
{
    Message m;
    m.sender = QStringLiteral("Shop");
    m.timeDelay = 30;
    m.isUnicode = 1;
    ASSERT_TRUE(armAndSend(m));
    const QList<GatewayRequest> requests = sendRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].field(QStringLiteral("from")), QStringLiteral("Shop"));
    EXPECT_EQ(requests[0].field(QStringLiteral("deliv_time")), QStringLiteral("30"));
    const QStringList lines = m_install.logMessages();
    EXPECT_TRUE(lines.contains(QStringLiteral("CKL:GPD-SmsUNICODE was set as 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("CKL:GPD-SmsDELIVERY_TIME was set as 30")));
}

// Shortens the component's time limit through the environment so that the test need not wait for
// the normal one. A timeout counts as a failed send that leaves the object armed.
TEST_F(CKLTest, GatewayThatNeverAnswersFailsWithinTheTimeLimit)
{
    qputenv("SMS_COMAPI_TIMEOUT_MS", "300");
    m_gateway.scriptFault(QStringLiteral("sendmsg"), GatewayFault::noAnswer(1));
    EXPECT_FALSE(armAndSend(Message()));
    // The variable applies to the whole process, so it is removed before further sends. The check
    // above is a non-fatal one, which means this line is reached even if it fails.
    qunsetenv("SMS_COMAPI_TIMEOUT_MS");
    EXPECT_TRUE(m_plugin->GetLastError().startsWith(QStringLiteral("1002 - "))) << m_plugin->GetLastError().toStdString();
    EXPECT_TRUE(stillArmed());
}

// The configuration holds the protected form, the gateway receives the clear one, and the log may
// contain neither.
TEST_F(CKLTest, ProtectedPasswordIsSentInTheClearToTheGatewayOnly)
{
    QString stored;
    ASSERT_TRUE(DataProtection::protect(QString::fromLatin1(FakeGateway::kPassword), &stored));
    m_install.writeAccount(QString::fromLatin1(FakeGateway::kUser), stored, QString::fromLatin1(FakeGateway::kApiId));
    ASSERT_TRUE(armAndSend(Message()));
    ASSERT_EQ(sendRequests().size(), 1);
    EXPECT_EQ(sendRequests()[0].field(QStringLiteral("password")), QString::fromLatin1(FakeGateway::kPassword));
    EXPECT_FALSE(m_install.logBytes().contains(FakeGateway::kPassword));
    EXPECT_FALSE(m_install.logBytes().contains(stored.toLatin1()));
}

// Replaces the key file in four ways after the password was protected with the real key. Each has
// to stop the send before a request goes out, with the same message whichever way the key was
// broken.
TEST_F(CKLTest, PasswordThatCannotBeOpenedStopsTheSendBeforeTheGateway)
{
    QString stored;
    ASSERT_TRUE(DataProtection::protect(QString::fromLatin1(FakeGateway::kPassword), &stored));
    m_install.writeAccount(QString::fromLatin1(FakeGateway::kUser), stored, QString::fromLatin1(FakeGateway::kApiId));
    // The copy has to be made before the first case runs, since the cases remove the key file. It
    // serves the link case, where the key bytes are right and the file is refused for being a
    // link.
    const QString keyFile = DataProtection::keyFilePath();
    const QString otherKey = TestEnvironment::makeTempDir() + QStringLiteral("/vantiro.key");
    ASSERT_TRUE(QFile::copy(keyFile, otherKey));
    // Removes the old entry before writing, so that a new file is made and nothing is written
    // through to whatever the path stood for.
    const auto replaceKey = [&keyFile](const QByteArray &bytes) {
        QFile::remove(keyFile);
        QFile key(keyFile);
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(bytes);
    };
    const struct {
        const char *name;
        std::function<void()> breakKey;
    } cases[] = {
        {"random bytes", [&] { replaceKey(QByteArray(32, '\x17')); }},
        {"31 bytes", [&] { replaceKey(QByteArray(31, '\x17')); }},
        {"0 bytes", [&] { replaceKey(QByteArray()); }},
        {"a link", [&] { QFile::remove(keyFile); QFile::link(otherKey, keyFile); }},
    };
    const QString reason = QStringLiteral("The stored gateway password cannot be read; enter the account again");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.breakKey();
        m_install.clearLog();
        EXPECT_FALSE(armAndSend(Message()));
        // The requests are never cleared in the loop, so this holds for the cases run so far as
        // well.
        EXPECT_TRUE(m_gateway.requests().isEmpty());
        ASSERT_FALSE(m_install.logMessages().isEmpty());
        EXPECT_EQ(m_install.logMessages().last(), QStringLiteral("CKL:SndSMSMessage->") + reason);
        EXPECT_EQ(m_plugin->GetLastError(), QStringLiteral("2013 - ") + reason);
    }
}

// While the password is on its way to the gateway the process can leave no core with it.
TEST_F(CKLTest, NoCoreCanBeTakenWhileTheGatewayGetsThePassword)
{
    // The observer may run on a thread other than the test's, so the list is guarded on both
    // sides.
    std::mutex lock;
    QList<int> dumpableAtRequest;
    // The gateway lives in this process and the dumpable flag belongs to the process as a whole,
    // so the value read here is the one in force while the plug-in's request is being handled.
    m_gateway.setRequestObserver([&](const GatewayRequest &) {
        const std::lock_guard<std::mutex> guard(lock);
        dumpableAtRequest.append(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0));
    });
    ASSERT_TRUE(armAndSend(Message())) << m_plugin->GetLastError().toStdString();
    // Taken off before the list is read, because the observer refers to local variables of this
    // test.
    m_gateway.setRequestObserver({});
    const std::lock_guard<std::mutex> guard(lock);
    EXPECT_FALSE(dumpableAtRequest.isEmpty());
    // Compares with a list of the same length filled with zeros, so each request must have seen 0.
    // An empty list would pass this comparison, which is why the line above rules it out.
    EXPECT_EQ(dumpableAtRequest, QList<int>(dumpableAtRequest.size(), 0));
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1) << "dumpable again once the send is over";
}

namespace {

// The password of the memory test's account. Only the sandbox's setup file and the static
// needles below hold it, so that nothing but the send itself brings it into this process.
#define MEMORY_TEST_PASSWORD "Wipe+Me&s3cret/Pw!x"
constexpr char kClearPassword[] = MEMORY_TEST_PASSWORD;
// The empty u"" in front makes the compiler join both literals into one of 16-bit characters, so
// the two needles come from the same text.
constexpr char16_t kClearPasswordUtf16[] = u"" MEMORY_TEST_PASSWORD;
// The password as it looks in a request, with its four special characters percent-encoded. It has
// to be changed by hand together with the macro above.
constexpr char kEncodedPassword[] = "Wipe%2BMe%26s3cret%2FPw%21x";

// The sandbox gateway in a process of its own, so that its copies of the password are not
// in this one; its address, or empty when it did not start.
QString startSandbox(QProcess &sandbox)
{
    // Port 0 lets the system choose a free one, so the address is not known until the sandbox
    // prints it.
    sandbox.start(QStringLiteral(VANTIRO_STAGE_DIR "/bin/sandbox_gateway"),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--setup"),
                   QStringLiteral(VANTIRO_SOURCE_DIR "/tests/plugin/fixtures/memory-sandbox.txt")});
    if (!sandbox.waitForReadyRead(20000))
        return QString();
    // A line that does not match gives an empty capture, so the caller sees the same empty result
    // as when nothing is printed within 20 seconds.
    const QRegularExpression address(QStringLiteral("listening at (http://\\S+)"));
    return address.match(QString::fromUtf8(sandbox.readLine())).captured(1);
}

} // namespace

// Uses TEST and not the fixture, because the fixture's gateway runs in this process and would
// receive the password, leaving copies that the count could find.
TEST(CKLMemoryTest, NoClearPasswordStaysInMemoryAfterASend)
{
    QProcess sandbox;
    const QString address = startSandbox(sandbox);
    ASSERT_FALSE(address.isEmpty()) << sandbox.readAllStandardError().toStdString();
    qputenv("SMS_COMAPI_BASE_URL", address.toLatin1());
    PluginInstallation install;
    QString stored;
    // QStringLiteral lays the text out at compile time. Converting it at run time would put
    // another copy on the heap, which could then be counted below.
    ASSERT_TRUE(DataProtection::protect(QStringLiteral(MEMORY_TEST_PASSWORD), &stored));
    install.writeAccount(QStringLiteral("wiper"), stored, QStringLiteral("2718281"));

    CCKL plugin;
    plugin.InitProxy(false, QString(), QString(), QString(), QString());
    // The send has to succeed, or the password might never have been used and the counts below
    // would mean little.
    ASSERT_TRUE(plugin.SendSMSMessage(kRecipient, 1, kSender, 0, 40, QStringLiteral("Hello"), 0, 0, QString(), QString(),
                                      QString(), QString()))
        << plugin.GetLastError().toStdString();

    // The plug-in object is still alive at this point, so copies it might hold on to are looked
    // for too. The sizes leave out the terminating zero: 19 bytes here, and 40 - 2 = 38 for the
    // UTF-16 form.
    EXPECT_EQ(ProcessMemory::count(kClearPassword, sizeof kClearPassword - 1), 0u) << "in clear, as UTF-8";
    EXPECT_EQ(ProcessMemory::count(kClearPasswordUtf16, sizeof kClearPasswordUtf16 - sizeof(char16_t)), 0u)
        << "in clear, as UTF-16";
    EXPECT_EQ(ProcessMemory::count(kEncodedPassword, sizeof kEncodedPassword - 1), 0u) << "URL-encoded";
    // Waiting after the kill lets the child process end before its QProcess object is destroyed.
    sandbox.kill();
    sandbox.waitForFinished();
}
