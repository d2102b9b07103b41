// The sandbox gateway spoken to over raw loopback HTTP.

#include "tools/gateway/GatewayConsole.h"
#include "tools/gateway/SandboxGateway.h"
#include "tools/gateway/SandboxSetup.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// A status of 0 means that no connection was made or no readable status line came back, so it
// cannot match an expected HTTP status.
struct RawReply
{
    int status = 0;
    std::string reason; // the rest of the status line
    QByteArray body;
};

// Sends the octets exactly as given, which lets a test send broken HTTP. Reading goes on until the
// gateway closes the connection or stays silent for five seconds; the length in the reply's head
// is not consulted.
RawReply exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray received;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        received += socket.readAll();
    // Data that arrives together with the close is still buffered when the loop sees the socket
    // disconnected, so it is collected here. Without this the end of a reply could be lost.
    received += socket.readAll();
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    RawReply reply;
    // The fixed offsets rely on a status line like "HTTP/1.1 404 Not Found": nine characters up to
    // the status, three digits and a space, then the reason from offset 13 to the line end.
    reply.status = received.mid(9, 3).toInt();
    reply.reason = received.mid(13, received.indexOf("\r\n") - 13).toStdString();
    reply.body = headEnd < 0 ? QByteArray() : received.mid(headEnd + 4);
    return reply;
}

// Builds a well-formed request whose Content-Length is taken from the body, so the tests that use
// it are about the gateway's answers and not about HTTP framing. The gateway must be listening
// already, as its port is read here.
RawReply post(const SandboxGateway &gateway, const QByteArray &command, const QByteArray &body)
{
    return exchange(gateway.port(), "POST /http/" + command + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                                        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

class SandboxGatewayTest : public ::testing::Test
{
protected:
    // Each test gets its own gateway with the one account "ann" and 3 credits, and the balances
    // expected below count down from that 3. A failed listen is fatal here, so the test body does
    // not run without a port.
    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.listen());
        m_gateway.addAccount({QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("42"), 3});
    }
    // Puts the account's credentials before the given fields, so a caller passes only what its
    // case is about and gets back the bare reply body.
    QByteArray send(const QByteArray &fields)
    {
        return post(m_gateway, "sendmsg", "api_id=42&user=ann&password=pw&" + fields).body;
    }

    SandboxGateway m_gateway;
};

} // namespace

TEST_F(SandboxGatewayTest, SessionsServeBalanceAndVouchers)
{
    m_gateway.addVoucher(QStringLiteral("1111-2222"), 10);
    const QByteArray login = post(m_gateway, "auth", "api_id=42&user=ann&password=pw").body;
    ASSERT_TRUE(login.startsWith("OK: ")) << login.toStdString();
    // The login reply is "OK: " and the session ID; dropping those four characters leaves the ID,
    // which then stands in for the credentials.
    const QByteArray session = "session_id=" + login.mid(4);

    EXPECT_EQ(post(m_gateway, "getbalance", session).body, "Credit: 3");
    EXPECT_EQ(post(m_gateway, "token_pay", session + "&token=1111-2222").body, "OK: 10 credits added");
    // The second use of the voucher must be refused without adding anything: the balance read
    // afterwards is 3 + 10 = 13, not 23.
    EXPECT_EQ(post(m_gateway, "token_pay", session + "&token=1111-2222").body, "ERR: 902, Voucher already used");
    EXPECT_EQ(post(m_gateway, "token_pay", session + "&token=9999").body, "ERR: 901, Invalid voucher token");
    EXPECT_EQ(post(m_gateway, "getbalance", session).body, "Credit: 13");
    EXPECT_EQ(post(m_gateway, "getbalance", "session_id=feedbeef").body, "ERR: 003, Session ID expired");
    EXPECT_EQ(post(m_gateway, "getbalance", "").body, "ERR: 005, Missing session ID");
    // The password is compared with regard to case, and a login without api_id gets the same
    // answer as one with a wrong password.
    EXPECT_EQ(post(m_gateway, "auth", "api_id=42&user=ann&password=PW").body, "ERR: 001, Authentication failed");
    EXPECT_EQ(post(m_gateway, "auth", "user=ann&password=pw").body, "ERR: 001, Authentication failed");
}

TEST_F(SandboxGatewayTest, SendReplyHasOneLinePerRecipientAndChargesOnlyAccepted)
{
    m_gateway.refuseRecipient(QStringLiteral("447700900009"), QStringLiteral("ERR: 114, Cannot route message"));
    // Of five recipients, "12" is no valid number and the one ending in 9 is set up to be refused.
    // The other three use up the 3 credits exactly, so charging for a refused one would show as an
    // error line or another balance.
    const QList<QByteArray> lines = send("to=447700900001,12,447700900009,447700900002,447700900003&text=Hi").split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("ID: ") && lines[0].endsWith(" To: 447700900001"));
    EXPECT_EQ(lines[1], "ERR: 105, Invalid Destination Address To: 12");
    EXPECT_EQ(lines[2], "ERR: 114, Cannot route message To: 447700900009");
    EXPECT_TRUE(lines[3].startsWith("ID: "));
    EXPECT_TRUE(lines[4].startsWith("ID: "));
    EXPECT_EQ(m_gateway.balance(QStringLiteral("ann")), 0);

    EXPECT_EQ(send("to=447700900001&text=Hi"), "ERR: 301, No Credit Left");
    // The accepted recipients share one delivery, and the send refused for lack of credit adds
    // none.
    ASSERT_EQ(m_gateway.deliveries().size(), 1);
    EXPECT_EQ(m_gateway.deliveries()[0].recipients.size(), 3);
}

TEST_F(SandboxGatewayTest, SendmsgChecksItsFields)
{
    // These faults refuse the message as a whole, so the reply is a single error without the "
    // To:" ending that a refused recipient gets. In the case with 134 octets of data the header
    // takes 7 more, and 7 + 134 = 141 is one over the 140 octets of a short message.
    const struct
    {
        QByteArray fields;
        QByteArray reply;
    } cases[] = {
        {"to=447700900001", "ERR: 101, Invalid or missing parameters"},
        {"text=Hi", "ERR: 101, Invalid or missing parameters"},
        {"to=447700900001&text=" + QByteArray(161, 'a'), "ERR: 113, Maximum message parts exceeded"},
        {"to=447700900001&text=" + QByteArray(161, 'a') + "&concat=4", "ERR: 113, Maximum message parts exceeded"},
        {"to=447700900001&text=00480&unicode=1", "ERR: 116, Invalid Unicode Data"},
        {"to=447700900001&udh=0605041582000&data=00", "ERR: 101, Invalid or missing parameters"},
        {"to=447700900001&udh=06050415820000&data=zz", "ERR: 101, Invalid or missing parameters"},
        {"to=447700900001&udh=06050415820000&data=" + QByteArray(2 * 134, '0'), "ERR: 113, Maximum message parts exceeded"},
        {"to=447700900001&text=Hi&deliv_time=soon", "ERR: 120, Invalid delivery time"},
        {"to=447700900001&text=Hi&msg_type=SMS_NOKIA_OLOGO", "ERR: 101, Invalid or missing parameters"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fields.left(80).toStdString());
        EXPECT_EQ(send(c.fields), c.reply);
    }
    // None of the refusals above may cost anything. The same 161 characters then pass with
    // concat=2 and are charged as two parts, taking the balance from 3 to 1.
    EXPECT_EQ(m_gateway.balance(QStringLiteral("ann")), 3);
    EXPECT_TRUE(send("to=447700900001&text=" + QByteArray(161, 'a') + "&concat=2").startsWith("ID: "));
    EXPECT_EQ(m_gateway.balance(QStringLiteral("ann")), 1);
}

// The text comes in the 8-bit code page (the euro sign at 0x80) and is counted in the GSM
// septets it goes out in, two for a character of the extension table.
TEST_F(SandboxGatewayTest, TextsAreCountedInTheSeptetsTheyGoOutIn)
{
    // 159 plain letters and one character of the extension table come to 159 + 2 = 161 septets,
    // one more than a single message holds, although they are only 160 characters. %5B is "[" and
    // %80 the euro sign.
    const QByteArray a159(159, 'a');
    EXPECT_EQ(send("to=447700900001&text=" + a159 + "%5B"), "ERR: 113, Maximum message parts exceeded");
    EXPECT_EQ(send("to=447700900001&text=" + a159 + "%80"), "ERR: 113, Maximum message parts exceeded");
    // 80 bars take 2 * 80 = 160 septets and just fit into one message. With the two-part text
    // after it that costs 1 + 2 credits, which is why the balance ends at 0.
    EXPECT_TRUE(send("to=447700900001&text=" + QByteArray(80, '|')).startsWith("ID: "));
    EXPECT_TRUE(send("to=447700900001&text=" + a159 + "%80&concat=2").startsWith("ID: "));

    EXPECT_EQ(m_gateway.balance(QStringLiteral("ann")), 0);
    ASSERT_EQ(m_gateway.deliveries().size(), 2);
    EXPECT_EQ(m_gateway.deliveries()[1].text, QString::fromLatin1(a159) + QChar(0x20AC));
}

TEST_F(SandboxGatewayTest, PicturePartsAreReassembledInAnyOrder)
{
    // The bitmap's pixels start 20 + 8 = 28 hex digits in, after the text item with the head of
    // the bitmap item and the four octets of the bitmap's own header. Setting the octet there to
    // 80 lights its highest bit alone.
    QByteArray picture = "30000003414243020100" + QByteArray("00481c01") + QByteArray(504, '0');
    picture.replace(20 + 8, 2, "80"); // the first pixel lit
    // The header stops after the part count, 03; each send appends its own part number. The parts
    // go out as 3, 1, 2, so joining them by arrival would give a broken picture.
    const QByteArray udh = "0B0504158A000000037703";
    EXPECT_TRUE(send("to=447700900001&udh=" + udh + "03&data=" + picture.mid(512)).startsWith("ID: "));
    EXPECT_TRUE(send("to=447700900001&udh=" + udh + "01&data=" + picture.left(256)).startsWith("ID: "));
    // Two of three parts are accepted with an ID but must not show up as a delivery yet.
    EXPECT_TRUE(m_gateway.deliveries().isEmpty());
    EXPECT_TRUE(send("to=447700900001&udh=" + udh + "02&data=" + picture.mid(256, 256)).startsWith("ID: "));

    ASSERT_EQ(m_gateway.deliveries().size(), 1);
    const GatewayDelivery delivery = m_gateway.deliveries()[0];
    EXPECT_EQ(delivery.kind, GatewayDelivery::Kind::Picture);
    EXPECT_EQ(delivery.text, QStringLiteral("ABC"));
    ASSERT_EQ(delivery.image.size(), 28);
    // The highest bit of an octet is the leftmost pixel, so 80 gives one "#" followed by 71 dots
    // in the 72-pixel row.
    EXPECT_EQ(delivery.image[0], QLatin1Char('#') + QString(71, QLatin1Char('.')));
}

TEST_F(SandboxGatewayTest, ScriptedFaultsReplaceAnswersForTheirCommandAndCount)
{
    // The wildcard fault carries no count and lasts until the faults are cleared. The one for auth
    // has a count of 1, so it answers the first login and the second falls through to the
    // wildcard's 503.
    m_gateway.scriptFault(QStringLiteral("*"), GatewayFault::httpStatus(503));
    m_gateway.scriptFault(QStringLiteral("auth"), GatewayFault::reply("ERR: 007, IP Lockdown violation", 1));

    EXPECT_EQ(post(m_gateway, "auth", "api_id=42&user=ann&password=pw").body, "ERR: 007, IP Lockdown violation");
    EXPECT_EQ(post(m_gateway, "auth", "api_id=42&user=ann&password=pw").status, 503);
    EXPECT_EQ(post(m_gateway, "sendmsg", "api_id=42&user=ann&password=pw&to=447700900001&text=x").status, 503);
    m_gateway.clearFaults();
    EXPECT_TRUE(post(m_gateway, "auth", "api_id=42&user=ann&password=pw").body.startsWith("OK: "));
    // The sendmsg answered by a fault was not charged. It is still on record: three faulted
    // requests and one login after clearing make 4.
    EXPECT_EQ(m_gateway.balance(QStringLiteral("ann")), 3);
    EXPECT_EQ(m_gateway.requests().size(), 4);
    EXPECT_EQ(m_gateway.requests()[0].reply, "ERR: 007, IP Lockdown violation");
}

TEST_F(SandboxGatewayTest, MalformedRequestsGetHttpErrors)
{
    // The body is nine octets long, matching the Content-Length of 9 in the cases that are meant
    // to get past the length check and fail on their path.
    const QByteArray body = "api_id=42";
    // Several requests announce or need a body that is not sent, and they must be answered from
    // the head alone. If the gateway waited for the rest, exchange() would give up with a status
    // of 0. The repeated length is also spelled in lower case, so header names have to match
    // regardless of case.
    const struct
    {
        QByteArray request;
        int status;
        std::string reason;
    } cases[] = {
        {"POST /http/auth HTTP/1.1\r\nX-Pad: " + QByteArray(9000, 'a') + "\r\n\r\n", 431,
         "Request Header Fields Too Large"},
        {"POST /http/auth HTTP/1.1\r\nContent-Length: 70000\r\n\r\n", 413, "Payload Too Large"},
        {"POST /http/auth HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400, "Bad Request"},
        // The body is there for the first length; the second must not make the gateway wait.
        {"POST /http/auth HTTP/1.1\r\nContent-Length: 9\r\nContent-Length: 90\r\n\r\n" + body, 400,
         "Bad Request"},
        {"POST /http/auth HTTP/1.1\r\n\r\n", 411, "Length Required"},
        {"POST /http/auth HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501, "Not Implemented"},
        {"HELLO\r\n\r\n", 400, "Bad Request"},
        {"POST /http/auth HTTP/1.1\r\nno colon here\r\n\r\n", 400, "Bad Request"},
        {"GET /http/auth HTTP/1.1\r\n\r\n", 405, "Method Not Allowed"},
        {"POST /http/nothing HTTP/1.1\r\nContent-Length: 9\r\n\r\n" + body, 404, "Not Found"},
        {"POST /other/auth HTTP/1.1\r\nContent-Length: 9\r\n\r\n" + body, 404, "Not Found"},
        // The same length twice is one length.
        {"POST /http/nothing HTTP/1.1\r\nContent-Length: 9\r\ncontent-length: 9\r\n\r\n" + body, 404,
         "Not Found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request.left(80).toStdString());
        const RawReply reply = exchange(m_gateway.port(), c.request);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.reason, c.reason);
    }
}

TEST_F(SandboxGatewayTest, ConsoleShowsRequestsWithoutPasswordsAndDrawsLogos)
{
    // A 72x14 logo has 72 * 14 / 8 = 126 octets of pixels, here 252 digits f, so each row must be
    // drawn as 72 marks.
    const QByteArray logo = "14F010" + QByteArray("00480e01") + QByteArray(252, 'f');
    EXPECT_TRUE(send("from=Vantiro&to=447700900001&udh=06050415820000&data=" + logo).startsWith("ID: "));

    const QString line = GatewayConsole::requestLine(m_gateway.requests().value(0));
    EXPECT_TRUE(line.startsWith(QLatin1String("POST /http/sendmsg [api_id=42, user=ann, password=***, "))) << line.toStdString();
    // The password is "pw", so "=pw" would appear in the line if the value were printed in any
    // field.
    EXPECT_FALSE(line.contains(QLatin1String("=pw")));

    const QStringList text = GatewayConsole::deliveryText(m_gateway.deliveries().value(0)).split(QLatin1Char('\n'));
    // One heading and 14 pixel rows, the rows indented by two spaces.
    ASSERT_EQ(text.size(), 15);
    EXPECT_EQ(text[0], QStringLiteral("Accepted operator logo from account ann, sender Vantiro, to 447700900001, network 410 01"));
    EXPECT_EQ(text[14], QStringLiteral("  ") + QString(72, QLatin1Char('#')));
}

TEST_F(SandboxGatewayTest, StatusQueryFollowsThePlanForTheAccountThatPaid)
{
    m_gateway.addAccount({QStringLiteral("bea"), QStringLiteral("pw2"), QStringLiteral("43"), 3});
    GatewayStatusPlan plan;
    // The pattern matches only the second recipient. The first is left to the plan's normal
    // course, and the third has its status set by hand, so one send covers three ways to a status.
    plan.failNumbers.setPattern(QStringLiteral("^44770090000[2]$"));
    plan.failStatus = 9;
    m_gateway.setStatusPlan(plan);
    const QList<QByteArray> lines = send("to=447700900001,447700900002,447700900003&text=Hi").split('\n');
    ASSERT_EQ(lines.size(), 3);
    // A reply line reads "ID: <id> To: <number>"; the ID lies between the first four characters
    // and " To:".
    const auto idOf = [&](int i) { return lines[i].mid(4, lines[i].indexOf(" To:") - 4); };
    const auto query = [&](const QByteArray &credentials, const QByteArray &id) {
        return post(m_gateway, "querymsg", credentials + "&apimsgid=" + id).body;
    };
    const QByteArray ann = "api_id=42&user=ann&password=pw";
    m_gateway.setMessageStatus(QString::fromLatin1(idOf(2)), 6);

    EXPECT_EQ(query(ann, idOf(0)), "ID: " + idOf(0) + " Status: 004");
    EXPECT_EQ(query(ann, idOf(1)), "ID: " + idOf(1) + " Status: 009");
    EXPECT_EQ(query(ann, idOf(2)), "ID: " + idOf(2) + " Status: 006");
    const QByteArray login = post(m_gateway, "auth", ann).body;
    EXPECT_EQ(query("session_id=" + login.mid(4), idOf(0)), "ID: " + idOf(0) + " Status: 004");

    // The plan is looked at when the query comes, not when the message was sent: with an hour's
    // delay the first message goes from 004 back to 003. The status set by hand stays 006 under
    // either plan.
    plan.deliverAfterMs = 3600 * 1000;
    m_gateway.setStatusPlan(plan);
    EXPECT_EQ(query(ann, idOf(0)), "ID: " + idOf(0) + " Status: 003");
    EXPECT_EQ(query(ann, idOf(2)), "ID: " + idOf(2) + " Status: 006");

    // Another account's message gets the same answer as an ID that does not exist, so the reply
    // does not tell whether the message is there.
    EXPECT_EQ(query("api_id=43&user=bea&password=pw2", idOf(0)), "ERR: 103, Unknown API message ID");
    EXPECT_EQ(query(ann, "0123abcd"), "ERR: 103, Unknown API message ID");
    EXPECT_EQ(query(ann, ""), "ERR: 101, Invalid or missing parameters");
    EXPECT_EQ(post(m_gateway, "querymsg", "apimsgid=" + idOf(0)).body, "ERR: 005, Missing session ID");
}

TEST(SandboxSetupTest, SetupFileFillsTheGatewayAndNamesTheFirstBadLine)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/sandbox.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# sandbox\n"
               "account bob secret 77 12.5\n"
               "voucher 1-2-3-4 5\n"
               "refuse 447700900005 ERR: 114, Cannot route message\n"
               "fault getbalance=status:502\n"
               "\n"
               "account carol only-three-words\n");
    file.close();
    SandboxGateway gateway;
    QString error;

    EXPECT_FALSE(SandboxSetup::loadFile(path, gateway, &error));
    EXPECT_EQ(error, path + QStringLiteral(":7: not an account, voucher, refuse or fault entry"));
    EXPECT_EQ(gateway.balance(QStringLiteral("bob")), 12.5);
    EXPECT_EQ(gateway.balance(QStringLiteral("carol")), 0);

    EXPECT_FALSE(SandboxSetup::loadFile(path + QStringLiteral(".missing"), gateway, &error));
    EXPECT_TRUE(error.startsWith(path + QStringLiteral(".missing: ")));
}

TEST(SandboxSetupTest, FaultRulesAreCheckedBeforeTheyApply)
{
    // Each rule breaks in its own way: no "=", a command that is not accepted, a status out of
    // range or not a number, a size of zero, and an unknown kind of fault.
    const char *bad[] = {"auth", "login=silent", "auth=status:99", "auth=status:abc", "auth=oversized:0", "auth=explode"};
    SandboxGateway gateway;
    for (const char *rule : bad) {
        SCOPED_TRACE(rule);
        QString error;
        EXPECT_FALSE(SandboxSetup::applyFault(QString::fromLatin1(rule), gateway, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    EXPECT_TRUE(SandboxSetup::applyFault(QStringLiteral("querymsg=half"), gateway, &error)) << error.toStdString();
    // The reply text has a colon of its own, so only the first one after "reply" may split the
    // rule. The gateway has no account, and the empty request below can get this answer only from
    // the fault.
    EXPECT_TRUE(SandboxSetup::applyFault(QStringLiteral("*=reply:ERR: 007, IP Lockdown violation"), gateway, &error));
    ASSERT_TRUE(gateway.listen());
    EXPECT_EQ(post(gateway, "auth", "").body, "ERR: 007, IP Lockdown violation");
}

TEST(SandboxSetupTest, StatusPlanIsCheckedBeforeItApplies)
{
    struct Case
    {
        const char *deliverAfter;
        const char *failNumbers;
        const char *failStatus;
        bool ok;
    };
    // A failing status of 3 or 4 is refused because the status query uses these for messages on
    // their way and delivered. The other bad rows have a negative or unreadable delay, an unclosed
    // pattern or a status that is not a number.
    const Case cases[] = {
        {"0", "", "7", true},         {"1500", "^4477", "10", true}, {"-1", "", "7", false},
        {"soon", "", "7", false},     {"0", "(", "7", false},        {"0", "", "4", false},
        {"0", "", "3", false},        {"0", "", "x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.deliverAfter) + " " + c.failNumbers + " " + c.failStatus);
        GatewayStatusPlan plan;
        QString error;
        EXPECT_EQ(SandboxSetup::readStatusPlan(QString::fromLatin1(c.deliverAfter), QString::fromLatin1(c.failNumbers),
                                               QString::fromLatin1(c.failStatus), &plan, &error),
                  c.ok);
        // The error text is filled exactly when the plan is refused.
        EXPECT_EQ(error.isEmpty(), c.ok);
    }
}
