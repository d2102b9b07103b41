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
    for (int i = 0; i < 50; ++i) {
        const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(output));
        if (match.hasMatch())
            return match;
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    return pattern.match(QString::fromUtf8(output));
}

} // namespace

TEST(SandboxProgramTest, ServesTheSetupAccountAndDrawsAcceptedLogos)
{
    const QString dir = TestEnvironment::makeTempDir();
    QFile setup(dir + QStringLiteral("/setup.txt"));
    ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
    setup.write("account demo demo-pw 1234567 20\n");
    setup.close();

    QProcess program;
    program.start(QStringLiteral(SANDBOX_GATEWAY_PROGRAM),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--setup"), setup.fileName(),
                   QStringLiteral("--record"), dir + QStringLiteral("/record.txt")});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray output;
    const QRegularExpressionMatch listening = waitFor(program, output, QRegularExpression(QStringLiteral("listening at http://127.0.0.1:(\\d+)")));
    ASSERT_TRUE(listening.hasMatch()) << output.toStdString();

    const QByteArray body = "api_id=1234567&user=demo&password=demo-pw&to=447700900001&udh=06050415820000&data=14F010"
                            "00480e01" + QByteArray(252, 'f');
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, listening.captured(1).toUShort());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("POST /http/sendmsg HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        socket.readAll();

    const QRegularExpressionMatch drawn = waitFor(program, output, QRegularExpression(QStringLiteral("network 410 01\\n(  #{72}\\n){14}")));
    EXPECT_TRUE(drawn.hasMatch()) << output.toStdString();
    EXPECT_FALSE(output.contains("demo-pw"));
    program.kill();
    program.waitForFinished();

    QFile record(dir + QStringLiteral("/record.txt"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray recorded = record.readAll();
    EXPECT_TRUE(recorded.startsWith("POST /http/sendmsg [api_id=1234567, user=demo, password=***")) << recorded.toStdString();
    EXPECT_FALSE(recorded.contains("demo-pw"));
}

TEST(SandboxProgramTest, StatusQueryFailsTheNumbersItIsToldTo)
{
    const QString dir = TestEnvironment::makeTempDir();
    QFile setup(dir + QStringLiteral("/setup.txt"));
    ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
    setup.write("account demo demo-pw 1234567 20\n");
    setup.close();
    QProcess program;
    program.start(QStringLiteral(SANDBOX_GATEWAY_PROGRAM),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--setup"), setup.fileName(),
                   QStringLiteral("--fail-numbers"), QStringLiteral("2$"), QStringLiteral("--fail-status"), QStringLiteral("12")});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray output;
    const QRegularExpressionMatch listening = waitFor(program, output, QRegularExpression(QStringLiteral("listening at http://127.0.0.1:(\\d+)")));
    ASSERT_TRUE(listening.hasMatch()) << output.toStdString();
    const quint16 port = listening.captured(1).toUShort();
    const auto post = [port](const QByteArray &command, const QByteArray &fields) {
        const QByteArray body = "api_id=1234567&user=demo&password=demo-pw&" + fields;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(5000);
        socket.write("POST /http/" + command + " HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray received;
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
            received += socket.readAll();
        return received.mid(received.indexOf("\r\n\r\n") + 4);
    };

    const QList<QByteArray> ids = post("sendmsg", "to=447700900001,447700900002&text=Hi").split('\n');
    ASSERT_EQ(ids.size(), 2);
    const QByteArray first = ids[0].mid(4, 32);
    const QByteArray second = ids[1].mid(4, 32);
    EXPECT_EQ(post("querymsg", "apimsgid=" + first), "ID: " + first + " Status: 004");
    EXPECT_EQ(post("querymsg", "apimsgid=" + second), "ID: " + second + " Status: 012");
    program.kill();
    program.waitForFinished();
}

TEST(SandboxProgramTest, BadSetupEndsWithTheReason)
{
    const QString dir = TestEnvironment::makeTempDir();
    QProcess program;
    program.start(QStringLiteral(SANDBOX_GATEWAY_PROGRAM),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--fault"), QStringLiteral("auth=explode")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardOutput().contains("malformed fault \"auth=explode\""));

    program.start(QStringLiteral(SANDBOX_GATEWAY_PROGRAM), {QStringLiteral("--setup"), dir});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 2);

    program.start(QStringLiteral(SANDBOX_GATEWAY_PROGRAM), {QStringLiteral("--port"), QStringLiteral("0"),
                                                            QStringLiteral("--fail-status"), QStringLiteral("4")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardOutput().contains("not a failure status"));
}
