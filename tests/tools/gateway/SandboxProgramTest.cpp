// The sandbox_gateway program as a person runs it.

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Reads the program's output until `pattern` matches or five seconds pass.
QRegularExpressionMatch waitFor(QProcess &process, QByteArray &output, const QRegularExpression &pattern)
{
    // The pattern is tried on the whole output so far, so a match may span several reads. The
    // caller keeps `output`, and later calls can still find what was printed earlier.
    for (int i = 0; i < 50; ++i) {
        const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(output));
        if (match.hasMatch())
            return match;
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    // The last round may have added output after its match was tried, so the pattern gets one more
    // try.
    return pattern.match(QString::fromUtf8(output));
}

// The program running with a setup file that holds the demo account, and `more`
// arguments, until the object goes.
class DemoSandbox
{
public:
    explicit DemoSandbox(const QStringList &more)
        : dir(TestEnvironment::makeTempDir())
    {
        QFile setup(dir + QStringLiteral("/setup.txt"));
        if (setup.open(QIODevice::WriteOnly))
            setup.write("account demo demo-pw 1234567 20\n");
        setup.close();
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The real
        // number is known only from the line the program prints, which the constructor waits for.
        program.start(QStringLiteral(SANDBOX_GATEWAY_PROGRAM),
                      QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--setup"), setup.fileName()} + more);
        program.waitForStarted();
        const QRegularExpressionMatch listening =
            waitFor(program, output, QRegularExpression(QStringLiteral("listening at http://127.0.0.1:(\\d+)")));
        // A port of 0 means the program did not come up in time; a test has to check this before
        // it posts, and can show `output` as the reason.
        port = listening.hasMatch() ? listening.captured(1).toUShort() : 0;
    }
    ~DemoSandbox()
    {
        // The program serves until it is stopped, so it is killed and then waited for; a QProcess
        // should not be destroyed while its process runs.
        program.kill();
        program.waitForFinished();
    }

    // The reply body to a POST of the demo account's credentials and `fields`.
    QByteArray post(const QByteArray &command, const QByteArray &fields) const
    {
        // The credentials must match the account line written to the setup file by the
        // constructor.
        const QByteArray body = "api_id=1234567&user=demo&password=demo-pw&" + fields;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(5000);
        socket.write("POST /http/" + command + " HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray received;
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
            received += socket.readAll();
        // The body starts after the blank line that ends the head, four characters past the start
        // of the match.
        return received.mid(received.indexOf("\r\n\r\n") + 4);
    }

    const QString dir;
    QProcess program;
    QByteArray output;
    quint16 port = 0;
};

} // namespace

TEST(SandboxProgramTest, ServesTheSetupAccountAndDrawsAcceptedLogos)
{
    const QString record = TestEnvironment::makeTempDir() + QStringLiteral("/record.txt");
    DemoSandbox sandbox({QStringLiteral("--record"), record});
    ASSERT_NE(sandbox.port, 0) << sandbox.output.toStdString();

    EXPECT_TRUE(sandbox.post("sendmsg", "to=447700900001&udh=06050415820000&data=14F010" "00480e01" + QByteArray(252, 'f'))
                    .startsWith("ID: "));
    // The drawing is awaited because it reaches the output separately from the HTTP reply. The
    // pattern asks for the network line and 14 rows of 72 marks right below it, the full 72x14
    // logo.
    const QRegularExpressionMatch drawn =
        waitFor(sandbox.program, sandbox.output, QRegularExpression(QStringLiteral("network 410 01\\n(  #{72}\\n){14}")));
    EXPECT_TRUE(drawn.hasMatch()) << sandbox.output.toStdString();
    // Neither the console output nor the record file may hold the password, though the request
    // carried it in its body.
    EXPECT_FALSE(sandbox.output.contains("demo-pw"));

    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QByteArray lines = recorded.readAll();
    EXPECT_TRUE(lines.startsWith("POST /http/sendmsg [api_id=1234567, user=demo, password=***")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("demo-pw"));
}

TEST(SandboxProgramTest, StatusQueryFailsTheNumbersItIsToldTo)
{
    // "2$" matches the second recipient alone, so the two IDs of one send show the normal status
    // and the failing one side by side.
    DemoSandbox sandbox({QStringLiteral("--fail-numbers"), QStringLiteral("2$"), QStringLiteral("--fail-status"), QStringLiteral("12")});
    ASSERT_NE(sandbox.port, 0) << sandbox.output.toStdString();

    const QList<QByteArray> ids = sandbox.post("sendmsg", "to=447700900001,447700900002&text=Hi").split('\n');
    ASSERT_EQ(ids.size(), 2);
    // An ID is 32 characters long and follows "ID: "; the rest of the line names the recipient.
    const QByteArray first = ids[0].mid(4, 32);
    const QByteArray second = ids[1].mid(4, 32);
    EXPECT_EQ(sandbox.post("querymsg", "apimsgid=" + first), "ID: " + first + " Status: 004");
    // Statuses are padded to three digits, so 12 is answered as 012.
    EXPECT_EQ(sandbox.post("querymsg", "apimsgid=" + second), "ID: " + second + " Status: 012");
}

TEST(SandboxProgramTest, BadSetupEndsWithTheReason)
{
    const QString dir = TestEnvironment::makeTempDir();
    QProcess program;
    program.start(QStringLiteral(SANDBOX_GATEWAY_PROGRAM),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--fault"), QStringLiteral("auth=explode")});
    ASSERT_TRUE(program.waitForFinished(10000));
    // A bad fault rule, an unreadable setup and a bad status plan share exit code 2, and the
    // program ends by itself instead of serving with part of its settings.
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardOutput().contains("malformed fault \"auth=explode\""));

    // A directory exists but cannot be read as a setup file, which tests a failed open rather than
    // a missing path.
    program.start(QStringLiteral(SANDBOX_GATEWAY_PROGRAM), {QStringLiteral("--setup"), dir});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 2);

    program.start(QStringLiteral(SANDBOX_GATEWAY_PROGRAM), {QStringLiteral("--port"), QStringLiteral("0"),
                                                            QStringLiteral("--fail-status"), QStringLiteral("4")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardOutput().contains("not a failure status"));
}
