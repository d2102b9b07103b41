// CSms against the fake gateway over real loopback HTTP.

#include "platform/smsapi/Sms.h"
#include "platform/smsapi/SmsErrors.h"
#include "tests/support/gateway/FakeGateway.h"
#include "tests/support/gateway/FloodingServer.h"
#include "tests/support/gateway/ForwardProxy.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kUser = QString::fromLatin1(FakeGateway::kUser);
const QString kPassword = QString::fromLatin1(FakeGateway::kPassword);
const QString kApiId = QString::fromLatin1(FakeGateway::kApiId);

// Sets an environment variable for the life of the object.
class EnvOverride
{
public:
    // The initialisers note the old state before the body overwrites it. Objects on the same
    // variable must end in reverse order of creation, which scopes ensure.
    EnvOverride(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvOverride()
    {
        // A variable that wasn't set is removed again, not left as an empty string, because a
        // reader can tell the two apart.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Lets the system choose a free port and gives it up again when the server goes out of scope. A
// connection made soon afterwards is refused, as nothing listens there any more.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// SendSimpleSMS takes the credentials with each call, so tests that use this need no Authenticate
// first.
QString send(CSms &sms, const QString &to, const QString &data)
{
    return sms.SendSimpleSMS(kApiId, kUser, kPassword, to, data);
}

// A logo bitmap: header, then 14 rows of "#.#." (hex 'a' is 1010).
const QString kLogoBitmap = QStringLiteral("00480e01") + QString(252, QLatin1Char('a'));
// The header bytes 48 and 1c are the width 72 and the height 28. At one bit per dot that is 72 *
// 28 / 8 = 252 bytes, or 504 digits; with the four header bytes the bitmap takes 256 bytes.
const QString kPictureBitmap = QStringLiteral("00481c01") + QString(504, QLatin1Char('f'));

} // namespace

TEST(SmsTest, AuthenticateKeepsTheSessionAndSendsCredentialsOnlyInTheBody)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    CSms sms;

    const QString result = sms.Authenticate(kApiId, kUser, kPassword, false);
    ASSERT_TRUE(result.startsWith(QLatin1String("OK: "))) << result.toStdString();
    EXPECT_EQ(sms.QueryBalance(), QStringLiteral("50"));

    const QList<GatewayRequest> requests = gateway.requests();
    // Two requests mean that the balance inquiry used the session from Authenticate and didn't log
    // in again.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "POST");
    // The target is compared whole, so a query string with credentials in it would fail here.
    EXPECT_EQ(requests[0].target, "/http/auth");
    EXPECT_EQ(requests[0].field(QStringLiteral("api_id")), kApiId);
    EXPECT_EQ(requests[0].field(QStringLiteral("user")), kUser);
    EXPECT_EQ(requests[0].field(QStringLiteral("password")), kPassword);
    EXPECT_EQ(requests[1].target, "/http/getbalance");
    // mid(4) skips "OK: ", which leaves the session id that the gateway gave out.
    EXPECT_EQ(requests[1].field(QStringLiteral("session_id")), result.mid(4));
    EXPECT_FALSE(requests[1].hasField(QStringLiteral("password")));
}

TEST(SmsTest, RefusedAuthenticationGivesTheGatewaysErrorLine)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    CSms sms;

    EXPECT_EQ(sms.Authenticate(kApiId, kUser, QStringLiteral("wrong"), false), QStringLiteral("ERR: 001, Authentication failed"));
    EXPECT_EQ(sms.LastErrorNumber(), 1);
    EXPECT_EQ(sms.LastErrorText(), QStringLiteral("Authentication failed"));
    // The failed login leaves no session: the balance inquiry logs in with the (empty)
    // Auth... properties and fails the same way.
    EXPECT_EQ(sms.QueryBalance(), QString());
    EXPECT_EQ(sms.LastErrorNumber(), 1);
}

// No Authenticate call comes first, so QueryBalance has to make the session itself: the gateway
// must see auth with these properties and then getbalance.
TEST(SmsTest, QueryBalanceLogsInWithTheAuthPropertiesWhenThereIsNoSession)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    gateway.addAccount({QStringLiteral("rich"), QStringLiteral("pw"), QStringLiteral("77"), 12.5});
    CSms sms;
    sms.setAuthApiId(QStringLiteral("77"));
    sms.setAuthUser(QStringLiteral("rich"));
    sms.setAuthPassword(QStringLiteral("pw"));

    EXPECT_EQ(sms.QueryBalance(), QStringLiteral("12.5"));
    const QList<GatewayRequest> requests = gateway.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].command, QStringLiteral("auth"));
    EXPECT_EQ(requests[0].field(QStringLiteral("user")), QStringLiteral("rich"));
    EXPECT_EQ(requests[1].command, QStringLiteral("getbalance"));
}

TEST(SmsTest, PayTokenRedeemsAVoucherOnce)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    gateway.addVoucher(QStringLiteral("1234-5678-9012-3456"), 25);
    CSms sms;
    ASSERT_TRUE(sms.Authenticate(kApiId, kUser, kPassword, false).startsWith(QLatin1String("OK")));

    EXPECT_TRUE(sms.PayToken(QStringLiteral("1234-5678-9012-3456")).startsWith(QLatin1String("OK")));
    // The account starts with 50, and the voucher adds 25.
    EXPECT_EQ(gateway.balance(kUser), 75);
    EXPECT_EQ(gateway.requests(QStringLiteral("token_pay")).first().field(QStringLiteral("token")),
              QStringLiteral("1234-5678-9012-3456"));

    EXPECT_EQ(sms.PayToken(QStringLiteral("1234-5678-9012-3456")), QStringLiteral("ERR: 902, Voucher already used"));
    EXPECT_EQ(sms.LastErrorNumber(), 902);
    // The refused second attempt must leave the balance as it was.
    EXPECT_EQ(gateway.balance(kUser), 75);
}

TEST(SmsTest, TextMessagesGoInTheGatewaysCodePageOrAsUcs2Hex)
{
    struct Case
    {
        qint32 type;
        QString data;
        bool unicodeProperty;
        QString expectedText;     // as the gateway decoded the field
        bool expectedUnicode;
        GatewayDelivery::Kind kind;
    };
    // The first row keeps umlauts and "&" intact through the form encoding. The second holds
    // Cyrillic, which the code page lacks, so it goes as hex, four digits per character. The third
    // is plain text that the property alone turns into UCS-2. Type 6 arrives as a flash message.
    const QList<Case> cases = {
        {0, QStringLiteral("Gr\u00fc\u00dfe & more"), false, QStringLiteral("Gr\u00fc\u00dfe & more"), false, GatewayDelivery::Kind::Text},
        {0, QStringLiteral("\u041f\u0440\u0438"), false, QStringLiteral("041F04400438"), true, GatewayDelivery::Kind::Text},
        {0, QStringLiteral("Hi"), true, QStringLiteral("00480069"), true, GatewayDelivery::Kind::Text},
        {6, QStringLiteral("Flash!"), false, QStringLiteral("Flash!"), false, GatewayDelivery::Kind::Flash},
        // Two parts in the GSM alphabet, the euro sign escaped; in UCS-2 it would take three.
        {0, QString(159, QLatin1Char('a')) + QChar(0x20AC), false, QString(159, QLatin1Char('a')) + QChar(0x20AC), false,
         GatewayDelivery::Kind::Text},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        // A new gateway per row keeps its record of requests and deliveries to this one message.
        FakeGateway gateway;
        ASSERT_TRUE(gateway.isListening());
        CSms sms;
        sms.setSmsMsgType(c.type);
        sms.setSmsUNICODE(c.unicodeProperty);

        EXPECT_TRUE(send(sms, QStringLiteral("447700900001"), c.data).startsWith(QLatin1String("ID: ")));
        const GatewayRequest request = gateway.requests(QStringLiteral("sendmsg")).value(0);
        // The field is checked in the form it was sent, possibly hex, while the delivery below
        // must give back the original text in either coding.
        EXPECT_EQ(request.field(QStringLiteral("text")), c.expectedText);
        EXPECT_EQ(request.field(QStringLiteral("unicode")) == QLatin1String("1"), c.expectedUnicode);
        ASSERT_EQ(gateway.deliveries().size(), 1);
        EXPECT_EQ(gateway.deliveries()[0].text, c.data);
        EXPECT_EQ(gateway.deliveries()[0].kind, c.kind);
    }
}

TEST(SmsTest, SenderAndDeliveryTimeAreSentOnlyWhenSet)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    // One object sends both messages, so the second one differs just by the two properties set in
    // between. Properties that aren't set must leave their fields out altogether, not send them
    // empty.
    CSms sms;
    ASSERT_TRUE(send(sms, QStringLiteral("447700900001"), QStringLiteral("plain")).startsWith(QLatin1String("ID")));
    sms.setSmsFROM(QStringLiteral("Vantiro"));
    sms.setSmsDELIVERY_TIME(15);
    ASSERT_TRUE(send(sms, QStringLiteral("447700900001"), QStringLiteral("later")).startsWith(QLatin1String("ID")));

    const QList<GatewayRequest> sent = gateway.requests(QStringLiteral("sendmsg"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].hasField(QStringLiteral("from")));
    EXPECT_FALSE(sent[0].hasField(QStringLiteral("deliv_time")));
    EXPECT_EQ(sent[1].field(QStringLiteral("from")), QStringLiteral("Vantiro"));
    EXPECT_EQ(sent[1].field(QStringLiteral("deliv_time")), QStringLiteral("15"));
    EXPECT_EQ(sent[1].field(QStringLiteral("to")), QStringLiteral("447700900001"));
}

TEST(SmsTest, OneRefusedRecipientMakesTheResultItsErrorLine)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    gateway.refuseRecipient(QStringLiteral("447700900002"), QStringLiteral("ERR: 114, Cannot route message"));
    CSms sms;

    const QString result = send(sms, QStringLiteral("447700900001,447700900002,447700900003"), QStringLiteral("hello"));
    // The result is just the refused recipient's line, although the message did go to the other
    // two. A caller that sees an error can't conclude that nobody was reached; MessageIds() holds
    // what was accepted.
    EXPECT_EQ(result, QStringLiteral("ERR: 114, Cannot route message To: 447700900002"));
    EXPECT_EQ(sms.LastErrorNumber(), 114);
    // The error text leaves out the "To:" tail, which stays in the result line.
    EXPECT_EQ(sms.LastErrorText(), QStringLiteral("Cannot route message"));
    ASSERT_EQ(gateway.deliveries().size(), 1);
    EXPECT_EQ(gateway.deliveries()[0].recipients, QStringList({QStringLiteral("447700900001"), QStringLiteral("447700900003")}));

    // Leaves the refused number out. The result is then one id line per recipient, in the order
    // given, and the error number of the call before is cleared.
    const QString accepted = send(sms, QStringLiteral("447700900001,447700900003"), QStringLiteral("hello"));
    const QStringList lines = accepted.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << accepted.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("ID: ")) && lines[0].endsWith(QLatin1String(" To: 447700900001")));
    EXPECT_EQ(sms.LastErrorNumber(), 0);
}

TEST(SmsTest, OperatorLogoIsOneMessageWithTheLogoPortHeader)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    CSms sms;
    sms.setSmsMsgType(CSms::kTypeOperatorLogo);
    // The network code stands in front of the bitmap with the two digits of each byte swapped: 14
    // F0 10 reads as 41 0F 01, where F is filler, so 410 and 01. The gateway reports it below as
    // "410 01".
    const QString data = QStringLiteral("14F010") + kLogoBitmap;

    EXPECT_TRUE(send(sms, QStringLiteral("447700900001"), data).startsWith(QLatin1String("ID")));
    const QList<GatewayRequest> sent = gateway.requests(QStringLiteral("sendmsg"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].field(QStringLiteral("udh")), QStringLiteral("06050415820000"));
    EXPECT_EQ(sent[0].field(QStringLiteral("data")), data);
    EXPECT_FALSE(sent[0].hasField(QStringLiteral("text")));
    ASSERT_EQ(gateway.deliveries().size(), 1);
    const GatewayDelivery logo = gateway.deliveries()[0];
    EXPECT_EQ(logo.kind, GatewayDelivery::Kind::Logo);
    EXPECT_EQ(logo.network, QStringLiteral("410 01"));
    ASSERT_EQ(logo.image.size(), 14);
    // The last row is checked, so a wrong row length would have shifted it. 18 times four dots is
    // the width of 72.
    EXPECT_EQ(logo.image[13], QString(QStringLiteral("#.#.")).repeated(18));
}

TEST(SmsTest, PictureMessageIsSplitIntoNumberedPartsOfOneReference)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    CSms sms;
    sms.setSmsMsgType(CSms::kTypePictureMessage);
    sms.setSmsPicOption(2);
    // 9 bytes of picture header and text, of which 48 69 is "Hi", come before the 256 bytes of the
    // bitmap. The cut gives 128 + 128 + 9 bytes.
    const QString data = QStringLiteral("300000024869020100") + kPictureBitmap; // 265 bytes

    EXPECT_TRUE(send(sms, QStringLiteral("447700900001,447700900002"), data).startsWith(QLatin1String("ID")));
    const QList<GatewayRequest> sent = gateway.requests(QStringLiteral("sendmsg"));
    // One request per part, each naming both recipients, and not one per part and recipient, which
    // would be six.
    ASSERT_EQ(sent.size(), 3);
    // The reference is read from the first part and not fixed by the test; what counts is that the
    // other parts repeat it.
    const QString reference = sent[0].field(QStringLiteral("udh")).mid(18, 2);
    QString joined;
    for (int i = 0; i < 3; ++i) {
        // After the reference come the part count 03 and the part number 01, 02 or 03.
        EXPECT_EQ(sent[i].field(QStringLiteral("udh")),
                  QStringLiteral("0B0504158A00000003") + reference + QStringLiteral("030%1").arg(i + 1));
        EXPECT_EQ(sent[i].field(QStringLiteral("to")), QStringLiteral("447700900001,447700900002"));
        joined += sent[i].field(QStringLiteral("data"));
    }
    EXPECT_EQ(sent[0].field(QStringLiteral("data")).size(), 256);
    EXPECT_EQ(sent[2].field(QStringLiteral("data")).size(), 18);
    EXPECT_EQ(joined, data);

    // The gateway puts the three parts together into one delivery, so the text and the last
    // picture row prove that the cut data joins up again.
    ASSERT_EQ(gateway.deliveries().size(), 1);
    const GatewayDelivery picture = gateway.deliveries()[0];
    EXPECT_EQ(picture.kind, GatewayDelivery::Kind::Picture);
    EXPECT_EQ(picture.text, QStringLiteral("Hi"));
    ASSERT_EQ(picture.image.size(), 28);
    EXPECT_EQ(picture.image[27], QString(72, QLatin1Char('#')));
}

TEST(SmsTest, PictureMessageStopsAtTheFirstRefusedPart)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    // Credit for two messages. The data is 7 + 256 = 263 bytes and needs three parts, so the third
    // request is the one refused.
    gateway.addAccount({QStringLiteral("poor"), QStringLiteral("pw"), QStringLiteral("9"), 2});
    CSms sms;
    sms.setSmsMsgType(CSms::kTypePictureMessage);
    const QString data = QStringLiteral("30000000020100") + kPictureBitmap;

    EXPECT_EQ(sms.SendSimpleSMS(QStringLiteral("9"), QStringLiteral("poor"), QStringLiteral("pw"), QStringLiteral("447700900001"), data),
              QStringLiteral("ERR: 301, No Credit Left"));
    EXPECT_EQ(sms.LastErrorNumber(), 301);
    EXPECT_EQ(gateway.requests(QStringLiteral("sendmsg")).size(), 3);
    // Two accepted parts don't make a picture: the gateway delivers nothing until the set is
    // complete.
    EXPECT_TRUE(gateway.deliveries().isEmpty());
}

TEST(SmsTest, BadMessageArgumentsAreRefusedBeforeAnyRequest)
{
    struct Case
    {
        qint32 type;
        QString to;
        QString data;
    };
    // Bad recipients are an empty list and one with nothing but a comma. Bad picture or logo data
    // has a character that isn't hex, an odd number of digits, or no digits. Type 4 is not a
    // message type the component sends.
    const QList<Case> cases = {
        {CSms::kTypeText, QString(), QStringLiteral("no recipient")},
        {CSms::kTypeText, QStringLiteral(","), QStringLiteral("only a comma")},
        {CSms::kTypeOperatorLogo, QStringLiteral("447700900001"), QStringLiteral("14F01G")},
        {CSms::kTypePictureMessage, QStringLiteral("447700900001"), QStringLiteral("300")},
        {CSms::kTypePictureMessage, QStringLiteral("447700900001"), QString()},
        {4, QStringLiteral("447700900001"), QStringLiteral("unknown type")},
    };
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        CSms sms;
        sms.setSmsMsgType(c.type);
        // Spells out 1009, while the next check uses the constant, so changing the constant's
        // value fails here. Callers see the number in the text.
        EXPECT_TRUE(send(sms, c.to, c.data).startsWith(QLatin1String("ERR: 1009, ")));
        EXPECT_EQ(sms.LastErrorNumber(), SmsErrors::kInvalidArgument);
        EXPECT_FALSE(sms.LastErrorText().isEmpty());
    }
    // Checked once for all rows: none of them may reach the gateway, not even with a login.
    EXPECT_TRUE(gateway.requests().isEmpty());
}

TEST(SmsTest, TransportFailuresGetTheComponentsOwnNumbers)
{
    // Keeps the row that never gets an answer short, as the default limit would hold it for 30
    // seconds.
    EnvOverride shortLimit("SMS_COMAPI_TIMEOUT_MS", "300");
    struct Case
    {
        const char *name;
        GatewayFault fault;
        qint32 number;
    };
    // The numbers tell the caller where it went wrong. A reply cut off halfway counts as a
    // connection failure, whereas one that arrives whole but doesn't follow the gateway's format
    // is malformed. That includes "ERR:" without a code and "OK:" without a session id. The binary
    // row gives its length because a zero byte would end the string.
    const QList<Case> cases = {
        {"never answers", GatewayFault::noAnswer(), SmsErrors::kTimedOut},
        {"oversized", GatewayFault::oversized(1024 * 1024), SmsErrors::kReplyTooLarge},
        {"status 503", GatewayFault::httpStatus(503), SmsErrors::kHttpStatus},
        {"half reply", GatewayFault::halfReply(), SmsErrors::kConnectFailed},
        {"garbage", GatewayFault::reply("<html>Service moved</html>"), SmsErrors::kMalformedReply},
        {"binary", GatewayFault::reply(QByteArray("\0\xff\x01OK", 5)), SmsErrors::kMalformedReply},
        {"ERR without code", GatewayFault::reply("ERR: broken"), SmsErrors::kMalformedReply},
        {"OK without session", GatewayFault::reply("OK:"), SmsErrors::kMalformedReply},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeGateway gateway;
        ASSERT_TRUE(gateway.isListening());
        // The fault is set for the auth command, the one request that Authenticate makes.
        gateway.scriptFault(QStringLiteral("auth"), c.fault);
        CSms sms;

        const QString result = sms.Authenticate(kApiId, kUser, kPassword, false);
        EXPECT_TRUE(result.startsWith(QStringLiteral("ERR: %1, ").arg(c.number))) << result.toStdString();
        EXPECT_EQ(sms.LastErrorNumber(), c.number);
        EXPECT_FALSE(sms.LastErrorText().isEmpty());
    }
}

// A gateway whose reply never ends is cut off by the size caps when it floods (with a time
// limit long enough for the caps to come first even on a slow machine), and by the time
// limit, a deadline for the whole exchange, when it trickles.
TEST(SmsTest, EndlessRepliesEndTheCallByTheirSizeOrAtTheTimeLimit)
{
    using Flood = FloodingServer::Flood;
    using Pace = FloodingServer::Pace;
    // Fast rows must end by size and slow rows by time, each with its own number and text. The
    // header cap of 16384 bytes and the body cap of 65536 are separate, and one endless line
    // counts towards the header cap just as many short ones do. The time limit appears in the
    // error text, so it has to match limitMs.
    const struct
    {
        const char *name;
        Flood flood;
        Pace pace;
        int limitMs;
        qint32 number;
        const char *text;
    } cases[] = {
        {"header lines, fast", Flood::Headers, Pace::Fast, 3000, SmsErrors::kReplyTooLarge, "reply headers are larger than 16384 bytes"},
        {"one header line, fast", Flood::HeaderLine, Pace::Fast, 3000, SmsErrors::kReplyTooLarge,
         "reply headers are larger than 16384 bytes"},
        {"1-byte chunks, fast", Flood::Chunks, Pace::Fast, 3000, SmsErrors::kReplyTooLarge, "reply is larger than 65536 bytes"},
        {"header lines, slow", Flood::Headers, Pace::Slow, 300, SmsErrors::kTimedOut, "reply was not complete within 300 ms"},
        {"one header line, slow", Flood::HeaderLine, Pace::Slow, 300, SmsErrors::kTimedOut, "reply was not complete within 300 ms"},
        {"1-byte chunks, slow", Flood::Chunks, Pace::Slow, 300, SmsErrors::kTimedOut, "reply was not complete within 300 ms"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FloodingServer server(c.flood, c.pace);
        ASSERT_TRUE(server.listen());
        // The address is known once the server listens, so the override comes after listen() and
        // before the CSms of this row. Both overrides end with the row, before the next server
        // starts.
        EnvOverride base("SMS_COMAPI_BASE_URL", server.baseUrl().toLatin1());
        EnvOverride limit("SMS_COMAPI_TIMEOUT_MS", QByteArray::number(c.limitMs));
        CSms sms;
        QElapsedTimer clock;
        clock.start();
        const QString result = sms.Authenticate(kApiId, kUser, kPassword, false);
        // Far above the limit: only a call that outlives its deadline fails here.
        EXPECT_LT(clock.elapsed(), c.limitMs + 3000);
        EXPECT_TRUE(result.startsWith(QStringLiteral("ERR: %1, ").arg(c.number))) << result.toStdString();
        EXPECT_TRUE(sms.LastErrorText().contains(QLatin1String(c.text))) << sms.LastErrorText().toStdString();
    }
}

// Securing the connection is part of the exchange: a peer that never answers the handshake
// is cut off at the time limit, and a proxy that refuses the tunnel is the proxy's failure.
TEST(SmsTest, SecureConnectionFailuresAreReportedAsTheirKind)
{
    EnvOverride shortLimit("SMS_COMAPI_TIMEOUT_MS", "300");
    FakeGateway plainGateway;
    FloodingServer silent(FloodingServer::Flood::Headers, FloodingServer::Pace::Slow);
    ForwardProxy proxy;
    ASSERT_TRUE(plainGateway.isListening());
    ASSERT_TRUE(silent.listen());
    ASSERT_TRUE(proxy.listen());
    // Changes just the scheme, so the component starts a TLS handshake with a server that speaks
    // plain text.
    const auto secure = [](const QString &plainUrl) {
        return QString(plainUrl).replace(QStringLiteral("http://"), QStringLiteral("https://")).toLatin1();
    };
    // The first row connects and then waits for a handshake answer that doesn't come, so the time
    // limit must cover that phase too. The second never gets as far as a handshake, because the
    // proxy won't open the tunnel.
    const struct
    {
        const char *name;
        QByteArray base;
        bool viaProxy;
        qint32 number;
    } cases[] = {
        {"silent during the handshake", secure(silent.baseUrl()), false, SmsErrors::kTimedOut},
        {"tunnel refused", secure(plainGateway.baseUrl()), true, SmsErrors::kProxyFailed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EnvOverride base("SMS_COMAPI_BASE_URL", c.base);
        CSms sms;
        if (c.viaProxy) {
            ASSERT_EQ(sms.ConfigureProxy(4, QStringLiteral("127.0.0.1"), QString::number(proxy.port())), QStringLiteral("OK"));
        }
        QElapsedTimer clock;
        clock.start();
        const QString result = sms.Authenticate(kApiId, kUser, kPassword, false);
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_TRUE(result.startsWith(QStringLiteral("ERR: %1, ").arg(c.number))) << result.toStdString();
    }
    // The request carries the password, so after a failed tunnel it must not reach the gateway by
    // some other way, such as plain HTTP.
    EXPECT_TRUE(plainGateway.requests().isEmpty());
}

TEST(SmsTest, MalformedSendReplyIsAFailureEvenAfterGoodLines)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    // One object serves all rows, so each row must set the error number anew, whatever the one
    // before left.
    CSms sms;
    const struct
    {
        QByteArray reply;
        qint32 number;
    } cases[] = {
        {"ID: abc To: 447700900001\nsomething else", SmsErrors::kMalformedReply},
        {"ID: abc To: 447700900001", SmsErrors::kMalformedReply},       // one line for two recipients
        {"ID: abc To: 447700900001\nERR: 105, Invalid Destination Address To: 1", 105},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        gateway.scriptFault(QStringLiteral("sendmsg"), GatewayFault::reply(c.reply));
        EXPECT_FALSE(send(sms, QStringLiteral("447700900001,447700900002"), QStringLiteral("x")).startsWith(QLatin1String("ID")));
        EXPECT_EQ(sms.LastErrorNumber(), c.number);
    }
}

// The ids each reply gave, recipient-major, as the gateway recorded its replies.
QStringList idsOfReplies(const QList<GatewayRequest> &sent, int recipients)
{
    // All parts for the first recipient come first, then all for the second. With two recipients
    // and three parts, recipient r and part p, both from 0, stand at r * 3 + p, so the last id is
    // at 1 * 3 + 2 = 5.
    QStringList ids(recipients * sent.size());
    for (int part = 0; part < sent.size(); ++part) {
        const QList<QByteArray> lines = sent[part].reply.split('\n');
        // Relies on the fake gateway answering with one line per recipient, in the order of the
        // request. An id has 32 characters after "ID: "; a line that isn't an id line leaves its
        // place empty.
        for (int r = 0; r < recipients; ++r)
            ids[r * sent.size() + part] = lines[r].startsWith("ID: ") ? QString::fromLatin1(lines[r].mid(4, 32)) : QString();
    }
    return ids;
}

TEST(SmsTest, MessageIdsAreRecipientMajorAndSurviveALaterRefusal)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    CSms sms;
    sms.setSmsMsgType(CSms::kTypePictureMessage);
    const QString data = QStringLiteral("300000024869020100") + kPictureBitmap; // three parts
    EXPECT_TRUE(sms.MessageIds().isEmpty());

    // The blank after the comma is there on purpose: the recipient list must still give two valid
    // numbers.
    ASSERT_TRUE(send(sms, QStringLiteral("447700900001, 447700900002"), data).startsWith(QLatin1String("ID")));
    const QStringList ids = idsOfReplies(gateway.requests(QStringLiteral("sendmsg")), 2);
    EXPECT_EQ(sms.MessageIds(), ids);
    // Two recipients times three parts give six ids, and the set shows that none is repeated.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 6);

    // Without this, idsOfReplies below would also count the three requests of the first send.
    gateway.clearRequests();
    gateway.addAccount({QStringLiteral("poor"), QStringLiteral("pw"), QStringLiteral("9"), 3});
    gateway.refuseRecipient(QStringLiteral("447700900002"), QStringLiteral("ERR: 114, Cannot route message"));
    EXPECT_TRUE(sms.SendSimpleSMS(QStringLiteral("9"), QStringLiteral("poor"), QStringLiteral("pw"),
                                  QStringLiteral("447700900001,447700900002"), data)
                    .startsWith(QLatin1String("ERR: 114")));
    // The list keeps its full size of six even though sending stopped. The first recipient's id
    // for part one is kept, since that part was accepted; the refused recipient and the parts not
    // sent have empty entries.
    const QStringList kept = sms.MessageIds();
    ASSERT_EQ(kept.size(), 6);
    EXPECT_EQ(kept[0], idsOfReplies(gateway.requests(QStringLiteral("sendmsg")), 2)[0]);
    EXPECT_FALSE(kept[0].isEmpty());
    EXPECT_EQ(kept.mid(1), QStringList(5, QString()));

    // A send refused for its arguments clears the list too, so ids of an earlier message can't be
    // taken for those of this one.
    EXPECT_FALSE(send(sms, QString(), QStringLiteral("x")).startsWith(QLatin1String("ID")));
    EXPECT_TRUE(sms.MessageIds().isEmpty());
}

TEST(SmsTest, MessageIdsFollowTheRecipientEachLineNames)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    CSms sms;
    // The first number appears twice, so matching by number alone can't decide which place an id
    // belongs to.
    const QString to = QStringLiteral("447700900001,447700900002,447700900001");
    // Lines may come in any order: two ids for the repeated number fill its places in turn, a then
    // c. Lines without "To:" go by position. In the third row a number that wasn't asked for still
    // leaves its id in the first place. In the last row the second recipient keeps a, the further
    // ids for it find no free place, and d has no place as the fourth line.
    const struct
    {
        QByteArray reply;
        QStringList ids;
    } cases[] = {
        {"ID: b To: 447700900002\nID: a To: 447700900001\nID: c To: 447700900001", {"a", "b", "c"}},
        {"ID: a\nID: b\nID: c", {"a", "b", "c"}},
        {"ID: a To: 447700900009\nERR: 114, Cannot route message To: 447700900002\nID: c To: 447700900001", {"a", "", "c"}},
        {"ID: a Status: 004\nID: b To: 447700900002\nnonsense", {"", "b", ""}},
        {"ID: a To: 447700900002\nID: b To: 447700900002\nID: c To: 447700900002\nID: d", {"", "a", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        gateway.scriptFault(QStringLiteral("sendmsg"), GatewayFault::reply(c.reply, 1));
        // The result is ignored because some rows are failures; the ids must be recorded either
        // way.
        send(sms, to, QStringLiteral("x"));
        EXPECT_EQ(sms.MessageIds(), c.ids);
    }
}

TEST(SmsTest, QueryMessageGivesTheStatusOfTheIdAskedFor)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    CSms sms;
    ASSERT_TRUE(send(sms, QStringLiteral("447700900001,447700900002"), QStringLiteral("hello")).startsWith(QLatin1String("ID")));
    const QStringList ids = sms.MessageIds();
    ASSERT_EQ(ids.size(), 2);
    // Gives the second message a status of its own, so that an answer for the wrong id would show.
    gateway.setMessageStatus(ids[1], 7);
    sms.setAuthApiId(kApiId);
    sms.setAuthUser(kUser);
    sms.setAuthPassword(kPassword);

    EXPECT_EQ(sms.QueryMessage(ids[0]), QStringLiteral("004"));
    EXPECT_EQ(sms.QueryMessage(ids[1]), QStringLiteral("007"));
    EXPECT_EQ(sms.LastErrorNumber(), 0);
    const QList<GatewayRequest> queries = gateway.requests(QStringLiteral("querymsg"));
    ASSERT_EQ(queries.size(), 2);
    // Sending put the credentials in its own request and made no session. The one login comes from
    // the first QueryMessage, and the second reuses it.
    ASSERT_EQ(gateway.requests(QStringLiteral("auth")).size(), 1);
    EXPECT_EQ(queries[0].target, "/http/querymsg");
    EXPECT_EQ(queries[0].field(QStringLiteral("apimsgid")), ids[0]);
    EXPECT_FALSE(queries[0].field(QStringLiteral("session_id")).isEmpty());
    EXPECT_FALSE(queries[0].hasField(QStringLiteral("password")));

    // An id the gateway doesn't know gives an empty result and the gateway's own number, 103.
    EXPECT_EQ(sms.QueryMessage(QStringLiteral("0badc0de")), QString());
    EXPECT_EQ(sms.LastErrorNumber(), 103);
    EXPECT_EQ(sms.QueryMessage(QStringLiteral(" ")), QString());
    EXPECT_EQ(sms.LastErrorNumber(), SmsErrors::kInvalidArgument);
    // Three and not four: the blank id was refused before any request was made.
    EXPECT_EQ(gateway.requests(QStringLiteral("querymsg")).size(), 3);

    sms.setAuthPassword(QStringLiteral("wrong"));
    // A new object has no session yet, so its query has to log in first, and the wrong password
    // ends it there with the gateway's error 1.
    CSms stranger;
    stranger.setAuthApiId(kApiId);
    stranger.setAuthUser(kUser);
    stranger.setAuthPassword(QStringLiteral("wrong"));
    EXPECT_EQ(stranger.QueryMessage(ids[0]), QString());
    EXPECT_EQ(stranger.LastErrorNumber(), 1);
}

TEST(SmsTest, HostileStatusRepliesAreFailuresThatSayNothing)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    CSms sms;
    ASSERT_TRUE(send(sms, QStringLiteral("447700900001"), QStringLiteral("hello")).startsWith(QLatin1String("ID")));
    const QByteArray id = sms.MessageIds().value(0).toLatin1();
    sms.setAuthApiId(kApiId);
    sms.setAuthUser(kUser);
    sms.setAuthPassword(kPassword);
    // A status is accepted from a single line that names the id asked for and ends after a
    // three-digit code. Two lines for the right id are refused as well, since they contradict each
    // other. The binary row gives its length of 18 because the zero byte would otherwise end the
    // text after "ID: ".
    const struct
    {
        const char *name;
        GatewayFault fault;
        qint32 number;
    } cases[] = {
        {"another id", GatewayFault::reply("ID: 00000000000000000000000000000000 Status: 004"), SmsErrors::kMalformedReply},
        {"two answers", GatewayFault::reply("ID: " + id + " Status: 004\nID: " + id + " Status: 007"), SmsErrors::kMalformedReply},
        {"short code", GatewayFault::reply("ID: " + id + " Status: 4"), SmsErrors::kMalformedReply},
        {"more words", GatewayFault::reply("ID: " + id + " Status: 004; rm -rf /"), SmsErrors::kMalformedReply},
        {"no id", GatewayFault::reply("Status: 004"), SmsErrors::kMalformedReply},
        {"binary", GatewayFault::reply(QByteArray("ID: \0\xff Status: 004", 18)), SmsErrors::kMalformedReply},
        {"error", GatewayFault::reply("ERR: 003, Session ID expired"), 3},
        {"oversized", GatewayFault::oversized(1024 * 1024), SmsErrors::kReplyTooLarge},
        {"status 500", GatewayFault::httpStatus(500), SmsErrors::kHttpStatus},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Just the query is disturbed; the login before it is answered normally, so the numbers
        // checked below belong to the status reply.
        gateway.scriptFault(QStringLiteral("querymsg"), c.fault);
        EXPECT_EQ(sms.QueryMessage(QString::fromLatin1(id)), QString());
        EXPECT_EQ(sms.LastErrorNumber(), c.number);
    }
    gateway.clearFaults();
    // With the faults gone, the same object gets the real status again, so the failures leave
    // nothing behind that blocks later queries.
    EXPECT_EQ(sms.QueryMessage(QString::fromLatin1(id)), QStringLiteral("004"));
}

TEST(SmsTest, UnreachableGatewayIsAConnectFailure)
{
    // The port is freed before the call, so the connection is refused at once and doesn't have to
    // wait for the time limit.
    EnvOverride base("SMS_COMAPI_BASE_URL", "http://127.0.0.1:" + QByteArray::number(closedPort()));
    CSms sms;
    EXPECT_TRUE(sms.Authenticate(kApiId, kUser, kPassword, false).startsWith(QLatin1String("ERR: 1001, ")));
    EXPECT_EQ(sms.LastErrorNumber(), SmsErrors::kConnectFailed);
}

TEST(SmsTest, PlainHttpToAnotherHostIsRefusedWithoutConnecting)
{
    // An address from a range reserved for documentation. The number for a refused address, not
    // the one for a failed connection or a timeout, shows that the rule was applied first.
    EnvOverride base("SMS_COMAPI_BASE_URL", "http://192.0.2.1:8080");
    CSms sms;
    EXPECT_TRUE(sms.Authenticate(kApiId, kUser, kPassword, false).startsWith(QLatin1String("ERR: 1007, ")));
    EXPECT_EQ(sms.LastErrorNumber(), SmsErrors::kAddressRefused);
}

TEST(SmsTest, RequestsGoThroughTheConfiguredHttpProxy)
{
    FakeGateway gateway;
    ForwardProxy proxy;
    ASSERT_TRUE(gateway.isListening());
    ASSERT_TRUE(proxy.listen());
    CSms sms;

    EXPECT_EQ(sms.ConfigureProxy(4, QStringLiteral("127.0.0.1"), QString::number(proxy.port())), QStringLiteral("OK"));
    EXPECT_TRUE(sms.Authenticate(kApiId, kUser, kPassword, false).startsWith(QLatin1String("OK")));
    EXPECT_TRUE(send(sms, QStringLiteral("447700900001"), QStringLiteral("via proxy")).startsWith(QLatin1String("ID")));
    // For plain HTTP a proxy is sent the full URL as the target, where the gateway itself would
    // get just the path.
    const QByteArray authTarget = gateway.baseUrl().toLatin1() + "/http/auth";
    ASSERT_EQ(proxy.targets().size(), 2);
    EXPECT_EQ(proxy.targets()[0], authTarget);

    // A refused setting keeps the proxy; mode 1 then goes direct.
    EXPECT_TRUE(sms.ConfigureProxy(4, QString(), QStringLiteral("8080")).startsWith(QLatin1String("ERR")));
    // The account started with 50 and one message was sent. The proxy's count rises to three,
    // which shows that the refused setting didn't switch the proxy off.
    EXPECT_EQ(sms.QueryBalance(), QStringLiteral("49"));
    EXPECT_EQ(proxy.targets().size(), 3);
    EXPECT_EQ(sms.ConfigureProxy(1, QString(), QString()), QStringLiteral("OK"));
    EXPECT_EQ(sms.QueryBalance(), QStringLiteral("49"));
    EXPECT_EQ(proxy.targets().size(), 3);
    // The gateway saw the login, the message and both balance inquiries, while the proxy saw three
    // of the four: the last one went direct.
    EXPECT_EQ(gateway.requests().size(), 4);
}

TEST(SmsTest, ConfigureProxyRefusesUnusableArguments)
{
    // Mode 4 needs a host without blanks or slashes and a port from 1 to 65535 in digits alone.
    // Modes 0, 2 and 3 are refused whatever comes with them.
    const struct
    {
        qint32 mode;
        const char *host;
        const char *port;
    } cases[] = {
        {4, "", "8080"},       {4, "   ", "8080"},    {4, "proxy.example", ""},  {4, "proxy.example", "0"},
        {4, "proxy.example", "65536"}, {4, "proxy.example", "80a"}, {4, "bad host", "8080"}, {4, "a/b", "8080"},
        {0, "proxy.example", "8080"}, {2, "proxy.example", "8080"}, {3, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.host) + ":" + c.port + " mode " + std::to_string(c.mode));
        CSms sms;
        EXPECT_TRUE(sms.ConfigureProxy(c.mode, QString::fromLatin1(c.host), QString::fromLatin1(c.port))
                        .startsWith(QLatin1String("ERR: 1009, ")));
        EXPECT_EQ(sms.LastErrorNumber(), SmsErrors::kInvalidArgument);
    }
    CSms sms;
    // The highest port is accepted, and so is a host that can't be reached: the settings are
    // checked for form, and a connection is first tried with the next request.
    EXPECT_EQ(sms.ConfigureProxy(4, QStringLiteral("proxy.example"), QStringLiteral("65535")), QStringLiteral("OK"));
    EXPECT_EQ(sms.LastErrorNumber(), 0);
}

TEST(SmsTest, UnreachableProxyIsAProxyFailure)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    CSms sms;
    ASSERT_EQ(sms.ConfigureProxy(4, QStringLiteral("127.0.0.1"), QString::number(closedPort())), QStringLiteral("OK"));
    const QString result = sms.Authenticate(kApiId, kUser, kPassword, false);
    EXPECT_TRUE(result.startsWith(QLatin1String("ERR: 1008, "))) << result.toStdString();
    // With the proxy down the request must fail and not go to the gateway directly, although the
    // gateway could be reached.
    EXPECT_TRUE(gateway.requests().isEmpty());
}

TEST(SmsTest, WorksOnAThreadWithoutARunningEventLoop)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    QString result;
    // A thread made this way runs the function and ends without starting an event loop, so the
    // component has to wait for its network replies by itself.
    std::unique_ptr<QThread> worker(QThread::create([&result] {
        // Created, used and destroyed on the worker, so none of its objects belongs to the main
        // thread.
        CSms sms;
        result = send(sms, QStringLiteral("447700900001"), QStringLiteral("from a worker"));
    }));
    worker->start();
    // Gives a call that hangs 20 seconds before the test fails. It also orders the access to
    // result: the worker writes it, and the main thread reads it after the worker has ended.
    ASSERT_TRUE(worker->wait(20000));
    EXPECT_TRUE(result.startsWith(QLatin1String("ID"))) << result.toStdString();
}
