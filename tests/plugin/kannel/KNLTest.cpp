// The Kannel plug-in through a real bearerbox and smsbox to our SMS centre sink: what
// arrives, compared with what Relport posts for the same message; its refusals; and the
// installed library driven by the one send sequence.

#include "plugin/kannel/KNL.h"

#include "bitmap/BitString.h"
#include "gateway/SendObserver.h"
#include "gateway/SendSequence.h"
#include "plugin/CKL.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/gateway/CuttingRelay.h"
#include "tests/support/gateway/FakeGateway.h"
#include "tests/support/gateway/PrivateKannel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <csignal>

namespace {

const QString kRecipient = QStringLiteral("447700900001");

// Whether something listens on the loopback port.
bool reachable(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Blocks for at most a second; a closed loopback port is normally refused at once.
    return socket.waitForConnected(1000);
}

QString bitString(ImageKind kind)
{
    QString bits = BitString::header(kind);
    // i / 72 is the row, and it shifts the pattern by one pixel from row to row: row 0 is on at
    // columns 0, 3, 6, row 1 at 2, 5, 8. Since 72 is a multiple of 3, rows would be identical
    // without it, and a swapped row or part would go unseen.
    for (int i = 0; i < ImageKinds::cellCount(kind); ++i)
        bits.append((i / 72 + i * 7) % 3 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    return bits;
}

// SendSMSMessage's arguments as the main program passes them.
struct Message
{
    // The helpers below fill this struct by position, so a new or moved field must be matched in
    // logo(), picture() and text().
    QString recipients = kRecipient;
    qint16 msgType = 40;
    QString data;
    qint16 isUnicode = 0;
    QString country = QStringLiteral("");
    QString network = QStringLiteral("");
    QString pictureText = QStringLiteral("");
};

Message logo()
{
    return {kRecipient, 50, bitString(ImageKind::Logo), 0, QStringLiteral("234"), QStringLiteral("15"), QStringLiteral("")};
}

Message picture()
{
    return {kRecipient, 45, bitString(ImageKind::Picture), 0, QStringLiteral(""), QStringLiteral(""), QStringLiteral("Hi there")};
}

Message text(const QString &body, qint16 unicode = 0)
{
    return {kRecipient, 40, body, unicode, QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
}

// A template so that CKNL and CCKL get exactly the same arguments and their output can be
// compared. It needs nothing of the class but these two members, and calls InitProxy before each
// send.
template <typename Plugin>
bool send(Plugin &plugin, const Message &m)
{
    plugin.InitProxy(false, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""));
    return plugin.SendSMSMessage(m.recipients, 0, QStringLiteral("Vantiro"), 0, m.msgType, m.data, 0, m.isUnicode,
                                 m.country, m.network, QStringLiteral(""), m.pictureText);
}

class KNLTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so tests can rely
        // on a started Kannel and a written account.
        if (!PrivateKannel::installed())
            GTEST_SKIP() << "Kannel is not installed (scripts/deps.sh installs it)";
        QString error;
        ASSERT_TRUE(m_kannel.start(&error)) << error.toStdString();
        // Written after the start, because the account holds the URL that m_kannel reports.
        writeAccount(QString::fromLatin1(PrivateKannel::kPassword));
    }

    // Writes accounts for both plug-ins: CKL for the comparison in relportParts, KNL for m_plugin.
    // extra is raw XML placed inside KNL, and an empty url means Kannel's own. The whole file is
    // replaced, so a call with the password alone undoes an earlier extra or url. Tests call it
    // between sends on the same m_plugin and expect the next send to use the new values.
    void writeAccount(const QString &password, const QString &extra = QString(), const QString &url = QString())
    {
        m_install.writeConfig("<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">"
                              "<plugins><CKL><UserName>" + QByteArray(FakeGateway::kUser) + "</UserName><Password>"
                              + QByteArray(FakeGateway::kPassword) + "</Password><APIID>" + QByteArray(FakeGateway::kApiId)
                              + "</APIID></CKL><KNL><Url>" + (url.isEmpty() ? m_kannel.sendsmsUrl() : url).toUtf8()
                              + "</Url><UserName>" + QByteArray(PrivateKannel::kUser) + "</UserName><Password>"
                              + password.toUtf8() + "</Password><From>Vantiro</From>" + extra.toUtf8()
                              + "</KNL></plugins></CONFIG>\n");
    }

    // Why a send failed: the plug-in's reason and what Kannel logged.
    std::string why() { return (m_plugin.GetLastError() + QLatin1Char('\n') + m_kannel.boxes().logTails()).toStdString(); }

    // The messages that reached the centre once `count` have come.
    QList<SmscMessage> arrived(int count)
    {
        // count is the total since the sink started, not the number of new messages. EXPECT lets
        // the function still return what came, so callers check the size before indexing.
        EXPECT_TRUE(m_kannel.waitForMessages(count)) << "only " << m_kannel.sink().messages().size();
        return m_kannel.sink().messages();
    }

    // What Relport posts for the message, as the fake gateway received it: the header and
    // data of each SMS.
    QList<QPair<QByteArray, QByteArray>> relportParts(const Message &m)
    {
        // Drops the requests of earlier messages, so that the parts collected below belong to this
        // one.
        m_gateway.clearRequests();
        CCKL plugin;
        EXPECT_TRUE(send(plugin, m)) << plugin.GetLastError().toStdString();
        QList<QPair<QByteArray, QByteArray>> parts;
        // Both fields are posted as hex and decoded here, to be compared with the octets the
        // centre got.
        for (const GatewayRequest &request : m_gateway.requests(QStringLiteral("sendmsg")))
            parts.append({QByteArray::fromHex(request.field(QStringLiteral("udh")).toLatin1()),
                          QByteArray::fromHex(request.field(QStringLiteral("data")).toLatin1())});
        return parts;
    }

    // Members are destroyed in reverse order, so the plug-in goes first, while the installation
    // and both servers still stand.
    FakeGateway m_gateway;
    PrivateKannel m_kannel;
    PluginInstallation m_install;
    CKNL m_plugin;
};

// A picture's concatenation reference is chosen for each message; everything else must be
// the same octets.
QByteArray withoutReference(QByteArray udh)
{
    // Only a 12-octet header has its reference at index 9, followed by the number of parts and the
    // part's own number. A header of another length is returned unchanged.
    if (udh.size() == 12)
        udh[9] = 0;
    return udh;
}

} // namespace

TEST_F(KNLTest, LogoAndPictureReachTheCentreAsTheOctetsRelportPosts)
{
    for (const Message &m : {logo(), picture()}) {
        SCOPED_TRACE(m.msgType);
        const QList<QPair<QByteArray, QByteArray>> expected = relportParts(m);
        // An empty list would let the comparison loop pass without comparing anything.
        ASSERT_FALSE(expected.isEmpty());
        // The sink keeps earlier messages, so the new ones start at this index. In the second turn
        // the logo's one message is already there: before is 1, the wait is for 1 + 3 = 4, and
        // mid(1) takes the picture's three parts.
        const qsizetype before = m_kannel.sink().messages().size();
        ASSERT_TRUE(send(m_plugin, m)) << why();
        const QList<SmscMessage> all = arrived(int(before + expected.size()));
        const QList<SmscMessage> got = all.mid(before);
        ASSERT_EQ(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            // 1 is Kannel's coding for 8-bit data.
            EXPECT_EQ(got[i].coding(), 1);
            EXPECT_EQ(withoutReference(got[i].udh()).toHex(), withoutReference(expected[i].first).toHex()) << "part " << i;
            EXPECT_EQ(got[i].text().toHex(), expected[i].second.toHex()) << "part " << i;
            EXPECT_EQ(got[i].to(), kRecipient);
            EXPECT_EQ(got[i].from(), QStringLiteral("Vantiro"));
        }
    }
    const QList<GatewayDelivery> shown = m_kannel.sink().deliveries();
    // Deliveries are whole messages: the picture's three parts count as one here.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].network, QStringLiteral("234 15"));
    EXPECT_EQ(shown[1].text, QStringLiteral("Hi there"));
    // A picture has 2048 - 32 = 2016 pixels, which is 28 rows of 72.
    EXPECT_EQ(shown[1].image.size(), 28);
}

TEST_F(KNLTest, PictureArrivesInAllItsPartsUnderOneReference)
{
    ASSERT_TRUE(send(m_plugin, picture())) << why();
    // The payload is 15 octets of text item and lengths plus 256 of bitmap, 271 in all. An SMS
    // holds 140 octets, 128 after the 12-octet header, so three parts are needed.
    const QList<SmscMessage> parts = arrived(3);
    ASSERT_EQ(parts.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QByteArray udh = parts[i].udh();
        ASSERT_EQ(udh.size(), 12);
        // The reference may be any value but must be the same in each part, or a phone could not
        // join them.
        EXPECT_EQ(udh.at(9), parts[0].udh().at(9)) << "part " << i + 1;
        EXPECT_EQ(int(udh.at(10)), 3);
        EXPECT_EQ(int(udh.at(11)), i + 1);
    }
}

TEST_F(KNLTest, TextsGoInTheirCodingAndArriveWhole)
{
    // The euro sign and the braces belong to the GSM extension table, so that text still goes as
    // coding 0. Cyrillic does not fit and goes as UCS-2, coding 2, without being asked; the
    // unicode argument forces the same on plain text.
    const struct
    {
        const char *name;
        QString text;
        qint16 unicode;
        int coding;
    } cases[] = {
        {"latin-1", QStringLiteral("Caf\u00e9 at n\u00f6on"), 0, 0},
        {"gsm with euro", QStringLiteral("Price: 5\u20ac {ok}"), 0, 0},
        {"ucs-2", QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"), 0, 2},
        {"ucs-2 asked", QStringLiteral("plain"), 1, 2},
        {"long", QString(400, QLatin1Char('x')) + QStringLiteral("end"), 0, 0},
    };
    qsizetype seen = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(send(m_plugin, text(c.text, c.unicode))) << why();
        // Joined 7-bit parts carry 153 characters each, so the 403 of the long text split into
        // 153, 153 and 97. The other texts fit in one SMS.
        const int parts = c.text.size() > 160 ? 3 : 1;
        // arrived() wants the running total, and mid(seen) drops what earlier rows sent.
        const QList<SmscMessage> got = arrived(int(seen + parts)).mid(seen);
        seen += got.size();
        ASSERT_EQ(got.size(), parts);
        EXPECT_EQ(got[0].coding(), c.coding);
        EXPECT_EQ(m_kannel.sink().deliveries().last().text, c.text);
    }
}

TEST_F(KNLTest, EveryRecipientIsSentApartAndARefusedOneIsNamed)
{
    Message m = logo();
    // The space after the comma is trimmed, but the tab inside the second number makes it invalid.
    m.recipients = QStringLiteral("447700900001, 447700\t900002,447700900003");
    // One refused recipient makes the whole call return false, although the other two are sent.
    EXPECT_FALSE(send(m_plugin, m));
    const QString error = m_plugin.GetLastError();
    // The tab is shown as a backslash and a t, so the error stays on one line.
    EXPECT_TRUE(error.startsWith(QStringLiteral("2016 - The message did not go to 1 of 3 recipients: 447700\\t900002: "))) << error.toStdString();
    const QList<SmscMessage> got = arrived(2);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].to(), QStringLiteral("447700900001"));
    EXPECT_EQ(got[1].to(), QStringLiteral("447700900003"));
}

TEST_F(KNLTest, EachRefusalHasItsOwnWordsAndTheNextSendSucceeds)
{
    const struct
    {
        const char *name;
        // spoil breaks one condition and mend restores it. Every row leaves the fixture as it
        // found it, because the next row starts from there.
        std::function<void(KNLTest &)> spoil;
        const char *words;
        std::function<void(KNLTest &)> mend;
    } cases[] = {
        {"wrong password", [](KNLTest &t) { t.writeAccount(QStringLiteral("not-it")); }, "Authorization failed",
         [](KNLTest &t) { t.writeAccount(QString::fromLatin1(PrivateKannel::kPassword)); }},
        {"unknown centre", [](KNLTest &t) { t.writeAccount(QString::fromLatin1(PrivateKannel::kPassword), QStringLiteral("<Smsc>nosuch</Smsc>")); },
         "Not routable", [](KNLTest &t) { t.writeAccount(QString::fromLatin1(PrivateKannel::kPassword)); }},
        {"address not allowed", [](KNLTest &t) { t.writeAccount(QString::fromLatin1(PrivateKannel::kPassword), QString(), QStringLiteral("http://192.0.2.1:13013/cgi-bin/sendsms")); },
         "would cross the network in the clear", [](KNLTest &t) { t.writeAccount(QString::fromLatin1(PrivateKannel::kPassword)); }},
        {"kannel stopped", [](KNLTest &t) { t.m_kannel.boxes().stop(); }, "Could not reach the gateway",
         [](KNLTest &t) {
             QString error;
             // Inside a lambda ASSERT_TRUE ends the lambda alone; the send after mend would then
             // fail as well.
             ASSERT_TRUE(t.m_kannel.boxes().start(&error)) << error.toStdString();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(*this);
        // The same m_plugin serves all the rows, so anything a failed send left behind would show
        // in the next one.
        EXPECT_FALSE(send(m_plugin, logo()));
        const QString error = m_plugin.GetLastError();
        EXPECT_NE(error.indexOf(QLatin1String(c.words)), -1) << error.toStdString();
        c.mend(*this);
        EXPECT_TRUE(send(m_plugin, logo())) << why();
    }
}

TEST_F(KNLTest, SmsboxEndedMidSendNamesTheRecipientsLeftAndTheNextSendSucceeds)
{
    const qint64 smsbox = m_kannel.boxes().smsboxPid();
    // kill() with a pid of 0 or below signals a whole group of processes, the test's own included,
    // so the pid must be checked first.
    ASSERT_GT(smsbox, 0);
    // smsbox ends, as a crash would, once it has taken the first recipient's picture (a
    // request for each of its three parts) and while the second recipient's first request is
    // on its way. The plug-in reaches smsbox through a relay, which lets that request in only
    // once smsbox is gone; smsbox's port then refuses.
    const quint16 sendsms = quint16(QUrl(m_kannel.sendsmsUrl()).port());
    CuttingRelay relay(sendsms, 3, [&] {
        ::kill(pid_t(smsbox), SIGKILL);
        // kill() returns before the process is gone. Waiting until the port refuses makes sure
        // that the request held by the relay cannot be answered.
        while (reachable(sendsms))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    // Must come before writeAccount, which needs the relay's port for the URL.
    ASSERT_TRUE(relay.listen());
    writeAccount(QString::fromLatin1(PrivateKannel::kPassword), QString(),
                 QStringLiteral("http://127.0.0.1:%1/cgi-bin/sendsms").arg(relay.port()));
    Message m = picture();
    QStringList numbers;
    for (int i = 1; i <= 4; ++i)
        numbers.append(QStringLiteral("4477009%1").arg(i, 5, 10, QLatin1Char('0')));
    m.recipients = numbers.join(QLatin1Char(','));
    EXPECT_FALSE(send(m_plugin, m));
    const QString error = m_plugin.GetLastError();
    EXPECT_TRUE(error.startsWith(QStringLiteral("2016 - The message did not go to 3 of 4 recipients: "))) << error.toStdString();
    // A failed recipient is listed as its number, a colon and the reason, so this pattern must not
    // occur for the first one, whose three parts all went through.
    EXPECT_EQ(error.indexOf(numbers.first() + QStringLiteral(": ")), -1) << error.toStdString();
    // No reason is checked for the second recipient, whose request was under way at the cut. The
    // last one meets a port that is already closed, so its reason is certain.
    EXPECT_NE(error.indexOf(numbers[1] + QStringLiteral(": ")), -1) << error.toStdString();
    EXPECT_NE(error.indexOf(numbers.last() + QStringLiteral(": Could not reach the gateway")), -1) << error.toStdString();

    // Only smsbox was killed, so the rest is stopped too before both start again.
    m_kannel.boxes().stop();
    QString why;
    ASSERT_TRUE(m_kannel.boxes().start(&why)) << why.toStdString();
    // Points the account back at Kannel itself instead of the relay.
    writeAccount(QString::fromLatin1(PrivateKannel::kPassword));
    // this-> is needed because the local string why hides the member function.
    EXPECT_TRUE(send(m_plugin, logo())) << this->why();
}

TEST_F(KNLTest, ASlowCentreDoesNotHoldTheSendAndGetsEveryMessage)
{
    // Kannel takes the message and queues it for the centre; the send does not wait for it.
    m_kannel.sink().setReplyDelay(1500);
    // The limit of 1000 ms is below the centre's delay of 1500 ms, so a send that waited for the
    // centre would run out of time.
    qputenv("SMS_COMAPI_TIMEOUT_MS", "1000");
    EXPECT_TRUE(send(m_plugin, picture())) << why();
    // The variable belongs to the whole process and would reach later tests. The send above is an
    // EXPECT so that this line runs even when it fails.
    qunsetenv("SMS_COMAPI_TIMEOUT_MS");
    EXPECT_TRUE(m_kannel.waitForMessages(3)) << m_kannel.sink().messages().size();
}

TEST_F(KNLTest, AKannelThatDoesNotAnswerEndsTheSendWithinTheDeadline)
{
    // A second fake gateway takes Kannel's place as the address in the account, while the real one
    // keeps running for the last send.
    FakeGateway silent;
    silent.scriptFault(QStringLiteral("*"), GatewayFault::noAnswer());
    qputenv("SMS_COMAPI_TIMEOUT_MS", "700");
    writeAccount(QString::fromLatin1(PrivateKannel::kPassword), QString(), silent.baseUrl() + QStringLiteral("/cgi-bin/sendsms"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(send(m_plugin, logo()));
    // Far above the 700 ms limit, so a busy machine does not fail the test, yet low enough to
    // catch a send that hangs.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_NE(m_plugin.GetLastError().indexOf(QStringLiteral("did not answer within 700 ms")), -1)
        << why();
    qunsetenv("SMS_COMAPI_TIMEOUT_MS");
    writeAccount(QString::fromLatin1(PrivateKannel::kPassword));
    EXPECT_TRUE(send(m_plugin, logo())) << why();
}

TEST_F(KNLTest, TheLogNamesEachStepAndNeverThePassword)
{
    ASSERT_TRUE(send(m_plugin, logo()));
    // The failing send is logged too, so the checks below cover the refusal path as well as the
    // success.
    writeAccount(QStringLiteral("wrong-one"));
    EXPECT_FALSE(send(m_plugin, logo()));
    const QStringList lines = m_install.logMessages();
    EXPECT_TRUE(lines.contains(QStringLiteral("KNL:Kannel accepted the message for 447700900001"))) << lines.join('\n').toStdString();
    // value() gives an empty string when the line is missing, so a short log fails the check
    // instead of stopping the program.
    EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("KNL:SendSMSMessage() was called; Parameters were : [RecipientsList] = 447700900001")))
        << lines.join('\n').toStdString();
    for (const QString &line : lines) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("KNL:"))) << line.toStdString();
        EXPECT_EQ(line.indexOf(QString::fromLatin1(PrivateKannel::kPassword)), -1) << line.toStdString();
        EXPECT_EQ(line.indexOf(QStringLiteral("wrong-one")), -1) << line.toStdString();
        // Stands for the gateway's URL, which must stay out of the log just as both passwords
        // must.
        EXPECT_EQ(line.indexOf(QStringLiteral("cgi-bin")), -1) << line.toStdString();
    }
}

namespace {

// Notes each callback as one string, in the order they come, so a single comparison shows both the
// outcome and that nothing else was reported.
struct Outcome : SendObserver
{
    void notCreated(HResult, const QString &reason) override { events.append(QStringLiteral("not created: ") + reason); }
    void memberUnknown(SendStep, HResult) override { events.append(QStringLiteral("member unknown")); }
    void callFailed(SendStep, HResult) override { events.append(QStringLiteral("call failed")); }
    void proxyRefused(const QString &reason) override { events.append(QStringLiteral("proxy refused: ") + reason); }
    void messageRefused(const QString &reason) override { events.append(QStringLiteral("refused: ") + reason); }
    void sent() override { events.append(QStringLiteral("sent")); }
    QStringList events;
};

} // namespace

TEST_F(KNLTest, TheInstalledPlugInIsDrivenByTheOneSendSequence)
{
    const QString target = m_install.dir() + QStringLiteral("/Plugins/KNL/librelport_kannel.so");
    // QFile::link does not create the parent directory.
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::link(QStringLiteral(VANTIRO_STAGE_DIR "/Plugins/KNL/librelport_kannel.so"), target));

    PluginMessage message;
    message.setRecipients(kRecipient);
    message.msgType = PluginMessage::kLogo;
    message.data = bitString(ImageKind::Logo);
    message.countryCode = QStringLiteral("234");
    message.networkCode = QStringLiteral("15");
    message.sender = QStringLiteral("Vantiro");
    Outcome outcome;
    // The sequence gets the plug-in by name from the installation directory; m_plugin, which is
    // compiled into the test, takes no part.
    EXPECT_TRUE(SendSequence(QStringLiteral("KNL"), m_install.dir()).run(message, outcome));
    EXPECT_EQ(outcome.events, QStringList{QStringLiteral("sent")});
    // "sent" reports the plug-in's answer alone, so the arrival at the centre is checked
    // separately.
    EXPECT_TRUE(m_kannel.waitForMessages(1));
}
