/*
 * Starts a message sink, then the Kannel boxes configured to connect to it, and lets a test wait
 * for messages to arrive. m_boxes is null until start() has got past the sink, so boxes() and
 * sendsmsUrl() may be used only after start().
 */
#include "tests/support/gateway/PrivateKannel.h"

#include "tests/support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {
const QString kSmscUser = QStringLiteral("centre");
const QString kSmscPassword = QStringLiteral("centre-pw");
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
    // The sink listens first because its address goes into the boxes' setup below.
    if (!m_sink->listen(0, error))
        return false;
    KannelSetup setup;
    setup.folder = TestEnvironment::makeTempDir(QStringLiteral("kannel"));
    setup.adminPassword = QStringLiteral("admin-pw");
    setup.smscUrl = m_sink->url();
    setup.smscUser = kSmscUser;
    setup.smscPassword = kSmscPassword;
    setup.sendsmsUsers = {{QString::fromLatin1(kUser), QString::fromLatin1(kPassword)}};
    m_boxes = std::make_unique<KannelBoxes>(setup);
    return m_boxes->start(error);
}

bool PrivateKannel::waitForMessages(int count, int ms) const
{
    const QDeadlineTimer deadline(ms);
    // The count is checked before the deadline, so messages already there succeed even with a wait
    // of 0 ms.
    while (m_sink->messages().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
