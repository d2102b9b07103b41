// Debian's bearerbox and smsbox started on free loopback ports, handing what their sendsms
// interface takes to our SMSC sink.

#include "tests/support/TestEnvironment.h"
#include "tests/support/gateway/PrivateKannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A plain GET, answered by the first line of the status and the body.
QByteArray get(const QString &url)
{
    // Gives an empty array when nothing accepts the connection, which the last test uses to see
    // that the port is closed. With HTTP/1.0 the server closes after its reply, and that ends the
    // read loop.
    const QUrl address(url);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(address.port()));
    if (!socket.waitForConnected(5000))
        return QByteArray();
    socket.write("GET " + address.path(QUrl::FullyEncoded).toLatin1() + '?' + address.query(QUrl::FullyEncoded).toLatin1()
                 + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray reply;
    while (socket.waitForReadyRead(5000))
        reply += socket.readAll();
    const qsizetype bodyStart = reply.indexOf("\r\n\r\n");
    return reply.left(reply.indexOf("\r\n")) + '\n' + (bodyStart < 0 ? QByteArray() : reply.mid(bodyStart + 4));
}

// The values are percent-encoded first and passed to one arg() call, which fills the markers in a
// single pass. Chained calls would take an encoded octet such as %14 in the header or data for
// another marker.
QString query(const QByteArray &udh, const QByteArray &data, const char *password = PrivateKannel::kPassword)
{
    return QStringLiteral("?username=%1&password=%2&to=447700900001&from=Vantiro&coding=1&udh=%3&text=%4")
        .arg(QString::fromLatin1(PrivateKannel::kUser), QString::fromLatin1(password),
             QString::fromLatin1(udh.toPercentEncoding()), QString::fromLatin1(data.toPercentEncoding()));
}

} // namespace

TEST(PrivateKannelTest, BinaryMessageReachesTheCentreWithTheSameOctets)
{
    if (!PrivateKannel::installed())
        GTEST_SKIP() << "Kannel is not installed (scripts/deps.sh installs it)";
    PrivateKannel kannel;
    QString error;
    ASSERT_TRUE(kannel.start(&error)) << error.toStdString();

    const QByteArray udh = QByteArray::fromHex("06050415820000");
    // Every octet value, the ones a form encoding treats specially among them.
    QByteArray data = QByteArray::fromHex("14F01000480E01");
    // 37 is odd, so the 126 values differ from each other; they wrap past 255, as 7 * 37 = 259
    // becomes 3. With the 7 octets of network and bitmap header the data is 133 octets, and the 7
    // of the user data header bring it to 140, the most one message carries.
    for (int i = 0; i < 126; ++i)
        data += char((i * 37) & 0xff);
    const QByteArray reply = get(kannel.sendsmsUrl() + query(udh, data));
    EXPECT_TRUE(reply.startsWith("HTTP/1.0 202")) << reply.toStdString();
    EXPECT_TRUE(reply.contains("0: Accepted for delivery")) << reply.toStdString();

    // The HTTP reply only says that the message was taken; it reaches the sink later, so the test
    // has to wait before it looks.
    ASSERT_TRUE(kannel.waitForMessages(1));
    const SmscMessage arrived = kannel.sink().messages().value(0);
    // Compared as hex, a mismatch prints readable octets instead of raw binary.
    EXPECT_EQ(arrived.udh().toHex(), udh.toHex());
    EXPECT_EQ(arrived.text().toHex(), data.toHex());
    EXPECT_EQ(arrived.coding(), 1);
    EXPECT_EQ(arrived.to(), QStringLiteral("447700900001"));
    EXPECT_EQ(kannel.sink().deliveries().value(0).kind, GatewayDelivery::Kind::Logo);
}

TEST(PrivateKannelTest, AWrongPasswordIsRefusedAndNothingReachesTheCentre)
{
    if (!PrivateKannel::installed())
        GTEST_SKIP() << "Kannel is not installed (scripts/deps.sh installs it)";
    PrivateKannel kannel;
    QString error;
    ASSERT_TRUE(kannel.start(&error)) << error.toStdString();

    const QByteArray reply = get(kannel.sendsmsUrl() + query(QByteArray::fromHex("06050415820000"), "x", "wrong"));
    EXPECT_TRUE(reply.startsWith("HTTP/1.0 403")) << reply.toStdString();
    // Absence can only be shown by waiting a while; the short limit keeps a passing test from
    // using up the full default wait.
    EXPECT_FALSE(kannel.waitForMessages(1, 500));
}

TEST(PrivateKannelTest, SandboxProgramDrawsALogoThatWentThroughKannel)
{
    if (!PrivateKannel::installed())
        GTEST_SKIP() << "Kannel is not installed (scripts/deps.sh installs it)";
    const QString dir = TestEnvironment::makeTempDir();
    QFile passwordFile(dir + QStringLiteral("/password"));
    ASSERT_TRUE(passwordFile.open(QIODevice::WriteOnly));
    // The line end is not part of the password: the request below logs in with "sandbox-pw" alone.
    passwordFile.write("sandbox-pw\n");
    passwordFile.close();

    QProcess program;
    // Error output is merged in, so a failed start shows its reason in the assertion message, and
    // the password check at the end covers both channels.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(KANNEL_SANDBOX_PROGRAM),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--user"), QStringLiteral("demo"),
                   QStringLiteral("--password-file"), passwordFile.fileName()});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray output;
    const QRegularExpression ready(QStringLiteral("Kannel sendsms at (http://127.0.0.1:\\d+/cgi-bin/sendsms)"));
    QRegularExpressionMatch url;
    // The program prints the line once both boxes are ready, or why not and ends. A start
    // whose ports another program took in the meantime is tried again, each try waiting up
    // to a quarter of a minute for a box: the guard is generous, and short of ctest's limit.
    const QDeadlineTimer started(90000);
    while (!(url = ready.match(QString::fromUtf8(output))).hasMatch() && program.state() == QProcess::Running
           && !started.hasExpired()) {
        program.waitForReadyRead(100);
        output += program.readAll();
    }
    // If the program ended by itself, the loop stops before reading what it printed last, and that
    // is where the reason would be.
    output += program.readAll();
    ASSERT_TRUE(url.hasMatch()) << output.toStdString();

    const QByteArray logo = QByteArray::fromHex("14F01000480E01") + QByteArray(126, '\xff');
    const QByteArray reply = get(url.captured(1) + QStringLiteral("?username=demo&password=sandbox-pw&from=V&to=447700900001&coding=1&udh=%1&text=%2")
                                                        .arg(QString::fromLatin1(QByteArray::fromHex("06050415820000").toPercentEncoding()),
                                                             QString::fromLatin1(logo.toPercentEncoding())));
    EXPECT_TRUE(reply.contains("Accepted for delivery")) << reply.toStdString();
    const QRegularExpression drawn(QStringLiteral("network 410 01\\n(  #{72}\\n){14}"));
    // The reply comes before the logo has passed through both boxes and been drawn, so the output
    // is read on until the drawing appears, the program ends or 20 seconds pass.
    const QDeadlineTimer delivered(20000);
    while (!drawn.match(QString::fromUtf8(output)).hasMatch() && program.state() == QProcess::Running
           && !delivered.hasExpired()) {
        program.waitForReadyRead(100);
        output += program.readAll();
    }
    EXPECT_TRUE(drawn.match(QString::fromUtf8(output)).hasMatch()) << output.toStdString();
    EXPECT_FALSE(output.contains("sandbox-pw"));

    // terminate() asks the program to end and leaves it time to stop the two boxes it started;
    // kill() would give it no chance to do so and could leave them running.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    // Both boxes went with it: nothing answers on the sendsms port any more.
    EXPECT_TRUE(get(url.captured(1)).isEmpty());
}
