// Many sends through the installed plug-in and component to the sandbox gateway: one after
// another and several at once. Every report must be right, every message must arrive once,
// and the sends must leave no thread or descriptor behind.

#include "tests/e2e/InstalledTree.h"
#include "tests/e2e/PluginSend.h"
#include "tools/gateway/SandboxGateway.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const QString kUser = QStringLiteral("loader");
const QString kPassword = QStringLiteral("L0ad&Pass=word");
const QString kApiId = QStringLiteral("2718281");

int entriesOf(const char *dir)
{
    return int(QDir(QString::fromLatin1(dir)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

struct Usage
{
    int threads = entriesOf("/proc/self/task");
    int descriptors = entriesOf("/proc/self/fd");
};

// The usage once the sandbox's own thread has closed its ends of the finished connections:
// polled until it is no higher than `before`, or for a bounded while. (The sandbox may still
// have held the warm-up's connection when `before` was taken.)
Usage settledUsage(const Usage &before)
{
    const QDeadlineTimer deadline(5000);
    Usage now;
    while ((now.threads > before.threads || now.descriptors > before.descriptors) && !deadline.hasExpired()) {
        QThread::msleep(10);
        now = Usage();
    }
    return now;
}

QString recipient(int n)
{
    return QStringLiteral("4477009%1").arg(n, 5, 10, QLatin1Char('0'));
}

class SendLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tree.installed()) << m_tree.installOutput().constData();
        ASSERT_TRUE(m_gateway.listen());
        m_gateway.addAccount({kUser, kPassword, kApiId, 1000});
        qputenv("SMS_COMAPI_BASE_URL", m_gateway.baseUrl().toLatin1());
        qputenv("SMS_COMAPI_TIMEOUT_MS", "10000");
        ASSERT_TRUE(m_tree.storeAccount(kUser, kPassword, kApiId));
        // The first send loads the plug-in and the component, which stay loaded.
        const PluginSend::Outcome first = PluginSend::text(recipient(99999), QStringLiteral("warm-up"));
        ASSERT_TRUE(first.sent) << first.report.toStdString();
        m_gateway.clearRequests();
    }

    // The recipients of the text messages the gateway accepted, in order, warm-up left out.
    QStringList deliveredTo() const
    {
        QStringList to;
        for (const GatewayDelivery &delivery : m_gateway.deliveries())
            if (delivery.text != QLatin1String("warm-up"))
                to += delivery.recipients;
        return to;
    }

    // The password travels only as the login field of the gateway's requests: never in a
    // request target nor in any other field.
    void expectPasswordOnlyInLoginFields() const
    {
        for (const GatewayRequest &request : m_gateway.requests()) {
            EXPECT_FALSE(request.target.contains(kPassword.toUtf8())) << request.target.constData();
            for (const auto &field : request.fields) {
                if (field.first != QLatin1String("password")) {
                    EXPECT_FALSE(field.second.contains(kPassword)) << field.first.toStdString();
                }
            }
        }
    }

    InstalledTree m_tree;
    SandboxGateway m_gateway;
};

} // namespace

TEST_F(SendLoadTest, HundredSendsInARowAllArriveAndLeaveNothingBehind)
{
    constexpr int kSends = 100;
    const Usage before;
    QStringList expected;
    for (int i = 0; i < kSends; ++i) {
        const PluginSend::Outcome outcome = PluginSend::text(recipient(i), QStringLiteral("message %1").arg(i));
        ASSERT_TRUE(outcome.sent) << i << ": " << outcome.report.toStdString();
        expected << recipient(i);
    }
    const Usage after = settledUsage(before);
    EXPECT_EQ(deliveredTo(), expected);
    EXPECT_EQ(m_gateway.requests(QStringLiteral("sendmsg")).size(), kSends);
    EXPECT_LE(after.threads, before.threads);
    EXPECT_LE(after.descriptors, before.descriptors);
    expectPasswordOnlyInLoginFields();
}

TEST_F(SendLoadTest, EightSendsAtOnceAllArriveAndLeaveNothingBehind)
{
    constexpr int kSenders = 8;
    const Usage before;
    std::vector<PluginSend::Outcome> outcomes(kSenders);
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i)
        senders.emplace_back(
            [i, &outcomes] { outcomes[i] = PluginSend::text(recipient(i), QStringLiteral("at once")); });
    for (std::thread &sender : senders)
        sender.join();
    const Usage after = settledUsage(before);
    QSet<QString> expected;
    for (int i = 0; i < kSenders; ++i) {
        EXPECT_TRUE(outcomes[i].sent) << i << ": " << outcomes[i].report.toStdString();
        expected << recipient(i);
    }
    const QStringList delivered = deliveredTo();
    EXPECT_EQ(delivered.size(), kSenders);
    EXPECT_EQ(QSet<QString>(delivered.begin(), delivered.end()), expected);
    EXPECT_LE(after.threads, before.threads);
    EXPECT_LE(after.descriptors, before.descriptors);
    expectPasswordOnlyInLoginFields();
}
