// The Kannel account check against a real bearerbox and smsbox: each answer it can get is
// told apart, and none sends a message.

#include "gateway/KannelCheck.h"

#include "tests/support/gateway/PrivateKannel.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

using Stage = KannelCheck::Outcome::Stage;

// A loopback port nothing listens on.
QString closedPortUrl()
{
    // The system picks a free port for the server. The server is destroyed on return, which closes
    // the port, so a connection to the returned address finds no listener.
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    return QStringLiteral("http://127.0.0.1:%1/cgi-bin/sendsms").arg(server.serverPort());
}

} // namespace

TEST(KannelCheckTest, AcceptedRefusedAndUnreachableAreToldApartWithoutSending)
{
    // Without Kannel the test is reported as skipped, not as passed.
    if (!PrivateKannel::installed())
        GTEST_SKIP() << "Kannel is not installed (scripts/deps.sh installs it)";
    PrivateKannel kannel;
    QString error;
    ASSERT_TRUE(kannel.start(&error)) << error.toStdString();
    const QString user = QString::fromLatin1(PrivateKannel::kUser);
    const QString password = QString::fromLatin1(PrivateKannel::kPassword);
    // One letter short, so the same running server is reached at a path it does not serve, which
    // sets HTTP 404 apart from an unreachable address.
    QString otherPath = kannel.sendsmsUrl();
    otherPath.replace(QStringLiteral("/cgi-bin/sendsms"), QStringLiteral("/cgi-bin/sendsm"));
    // The reason is a fragment the message must contain, and an empty one accepts any text. Plain
    // http is accepted for the local server but refused for an address elsewhere.
    const struct {
        const char *name;
        KannelSettings settings;
        Stage stage;
        const char *reason;
    } cases[] = {
        {"accepted", {kannel.sendsmsUrl(), user, password, {}}, Stage::Accepted, ""},
        {"wrong password", {kannel.sendsmsUrl(), user, QStringLiteral("wrong"), {}}, Stage::Refused, "Authorization failed"},
        {"unknown user", {kannel.sendsmsUrl(), QStringLiteral("nobody"), password, {}}, Stage::Refused, "HTTP 403"},
        {"not sendsms", {otherPath, user, password, {}}, Stage::NotSendsms, "HTTP 404"},
        {"nothing listens", {closedPortUrl(), user, password, {}}, Stage::Unreachable, "(1001)"},
        {"plain http elsewhere", {QStringLiteral("http://192.0.2.1:13013/cgi-bin/sendsms"), user, password, {}},
         Stage::AddressRefused, "in the clear"},
        {"header break", {kannel.sendsmsUrl(), user, QStringLiteral("pw\r\nX-Kannel-To: 1"), {}}, Stage::Refused,
         "control character"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KannelCheck::Outcome outcome = KannelCheck::run(c.settings, ProxySettings());
        EXPECT_EQ(outcome.stage, c.stage) << outcome.reason.toStdString();
        EXPECT_TRUE(outcome.reason.contains(QString::fromLatin1(c.reason))) << outcome.reason.toStdString();
        // The reason may be shown or logged, so the real password must not appear in it, whatever
        // the outcome.
        EXPECT_FALSE(outcome.reason.contains(password)) << outcome.reason.toStdString();
    }

    // Stopped only after the table, whose rows need it running. The settings are those of the
    // accepted row, so the changed outcome is due to the stopped box alone.
    kannel.boxes().stopSmsbox();
    const KannelCheck::Outcome stopped = KannelCheck::run({kannel.sendsmsUrl(), user, password, {}}, ProxySettings());
    EXPECT_EQ(stopped.stage, Stage::Unreachable) << stopped.reason.toStdString();
    // Checked last so that it covers every run above, the accepted one included.
    EXPECT_TRUE(kannel.sink().messages().isEmpty());
}
