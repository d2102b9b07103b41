#include "tests/support/gateway/PrivateKannel.h"

#include "tests/support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {
const QString kSmscUser = QStringLiteral("centre");
const QString kSmscPassword = QStringLiteral("centre-pw");
constexpr int kStartAttempts = 3;
}

PrivateKannel::PrivateKannel()
    : m_sink(std::make_unique<KannelSmscSink>(kSmscUser, kSmscPassword))
{
}

PrivateKannel::~PrivateKannel() = default;

bool PrivateKannel::installed()
{
    return !KannelBoxes::program(QStringLiteral("bearerbox")).isEmpty()
           && !KannelBoxes::program(QStringLiteral("smsbox")).isEmpty();
}

bool PrivateKannel::start(QString *error)
{
    if (!m_sink->listen(0, error))
        return false;
    // A free port can be taken by another test between the look and Kannel's bind: such a
    // start fails, and a second one gets other ports.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        KannelSetup setup;
        setup.folder = TestEnvironment::makeTempDir(QStringLiteral("kannel"));
        setup.adminPort = KannelBoxes::freePort();
        setup.smsboxPort = KannelBoxes::freePort();
        setup.sendsmsPort = KannelBoxes::freePort();
        setup.smscPort = KannelBoxes::freePort();
        setup.adminPassword = QStringLiteral("admin-pw");
        setup.smscUrl = m_sink->url();
        setup.smscUser = kSmscUser;
        setup.smscPassword = kSmscPassword;
        setup.sendsmsUsers = {{QString::fromLatin1(kUser), QString::fromLatin1(kPassword)}};
        m_boxes = std::make_unique<KannelBoxes>(setup);
        if (m_boxes->start(error))
            return true;
    }
    return false;
}

bool PrivateKannel::waitForMessages(int count, int ms) const
{
    const QDeadlineTimer deadline(ms);
    while (m_sink->messages().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
