// A gateway that misbehaves, met through the installed plug-in and component: each send
// ends within the time limit with a report that says what went wrong, and the plug-in is
// ready for the next message.

#include "tests/e2e/InstalledTree.h"
#include "tests/e2e/PluginSend.h"
#include "tests/support/gateway/FloodingServer.h"
#include "tools/gateway/SandboxGateway.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kUser = QStringLiteral("faulty");
const QString kPassword = QStringLiteral("Fault+pw");
const QString kApiId = QStringLiteral("1618033");
constexpr int kLimitMs = 300;
// Far above the limit: only a send that outlives its deadline fails the check.
constexpr int kGiveUpMs = 5000;

// A loopback port that takes one connection at a time, reads the request's first bytes and
// resets the connection instead of answering.
class ResettingServer
{
public:
    ResettingServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_socket, 4) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~ResettingServer()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    bool listening() const { return m_port != 0; }

private:
    void serve()
    {
        for (;;) {
            const int connection = ::accept(m_socket, nullptr, nullptr);
            if (connection < 0)
                return;
            char buffer[64];
            [[maybe_unused]] const ssize_t read = ::recv(connection, buffer, sizeof buffer, 0);
            const linger reset{1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(connection);
        }
    }

    int m_socket = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

// A loopback address where nothing listens: bound once to find a free port, then closed.
QString refusingBaseUrl()
{
    ResettingServer probe;
    return probe.baseUrl();
}

} // namespace

TEST(GatewayFaultTest, EachMisbehaviourEndsTheSendWithinTheLimitWithItsReport)
{
    InstalledTree tree;
    ASSERT_TRUE(tree.installed()) << tree.installOutput().constData();
    ASSERT_TRUE(tree.storeAccount(kUser, kPassword, kApiId));
    qputenv("SMS_COMAPI_TIMEOUT_MS", QByteArray::number(kLimitMs));
    SandboxGateway gateway;
    ASSERT_TRUE(gateway.listen());
    gateway.addAccount({kUser, kPassword, kApiId, 100});
    ResettingServer resetting;
    ASSERT_TRUE(resetting.listening());
    FloodingServer slow(FloodingServer::Flood::Chunks, FloodingServer::Pace::Slow);
    ASSERT_TRUE(slow.listen());

    // Arms the sandbox to answer every submission with fault.
    const auto faulted = [&gateway](const GatewayFault &fault) -> std::function<void()> {
        return [&gateway, fault] { gateway.scriptFault(QStringLiteral("sendmsg"), fault); };
    };
    const std::function<void()> asItIs = [] {};
    const struct
    {
        const char *name;
        QString baseUrl;
        std::function<void()> arm;
        const char *report; // a pattern of the plug-in's last error
    } cases[] = {
        {"refuses", refusingBaseUrl(), asItIs, "Could not reach the gateway"},
        {"never answers", gateway.baseUrl(), faulted(GatewayFault::noAnswer()), "did not answer within 300 ms"},
        {"resets", resetting.baseUrl(), asItIs, "Could not reach the gateway|reply could not be read"},
        {"answers slowly", slow.baseUrl(), asItIs, "reply was not complete within 300 ms"},
        {"garbage", gateway.baseUrl(), faulted(GatewayFault::reply("<html>moved</html>")), "reply could not be understood"},
        {"very large body", gateway.baseUrl(), faulted(GatewayFault::oversized(8 << 20)), "reply is larger than \\d+ bytes"},
        {"error status", gateway.baseUrl(), faulted(GatewayFault::httpStatus(502)), "HTTP status 502"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gateway.clearFaults();
        c.arm();
        qputenv("SMS_COMAPI_BASE_URL", c.baseUrl.toLatin1());
        const QDeadlineTimer deadline(kGiveUpMs);
        const PluginSend::Outcome outcome = PluginSend::text(QStringLiteral("447700900001"), QStringLiteral("fault"));
        EXPECT_FALSE(deadline.hasExpired());
        EXPECT_FALSE(outcome.sent);
        EXPECT_TRUE(outcome.report.contains(QRegularExpression(QLatin1String(c.report))))
            << outcome.report.toStdString();
    }

    // The gateway mended, the next message goes.
    gateway.clearFaults();
    qputenv("SMS_COMAPI_BASE_URL", gateway.baseUrl().toLatin1());
    const PluginSend::Outcome mended = PluginSend::text(QStringLiteral("447700900001"), QStringLiteral("mended"));
    EXPECT_TRUE(mended.sent) << mended.report.toStdString();
    EXPECT_EQ(gateway.deliveries().size(), 1);
}
