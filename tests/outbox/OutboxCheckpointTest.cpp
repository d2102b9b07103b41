// The outbox's log copied into its database file off the sender's thread: done when the
// sender pauses, and bounded when it never does.

#include "outbox/Outbox.h"
#include "outbox/OutboxCheckpoint.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

namespace {

OutboxEntry textTo(int recipient)
{
    OutboxEntry message;
    message.kind = 3;
    message.payload = QStringLiteral("Hello");
    message.recipients.append({0, QStringLiteral("4477009%1").arg(recipient, 5, 10, QLatin1Char('0')), QString(), {}});
    return message;
}

// `count` messages sent one after another as a sender keeps them: added claimed, then accepted.
void send(Outbox &outbox, int count, int first = 0)
{
    for (int i = first; i < first + count; ++i) {
        QList<qint64> parts;
        QString error;
        ASSERT_TRUE(outbox.add(textTo(i), 1, &error, &parts)) << error.toStdString();
        for (qint64 part : parts)
            ASSERT_TRUE(outbox.accepted(part, QString()));
    }
}

// The size the log's pages have reached, or have run up to, on disk: each page is a frame
// header and the page, whose size the log's header tells.
qint64 logPages(const QString &path)
{
    constexpr qint64 kLogHeaderBytes = 32;
    constexpr qint64 kFrameHeaderBytes = 24;
    QFile log(path + QStringLiteral("-wal"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = log.read(kLogHeaderBytes);
    if (header.size() < kLogHeaderBytes)
        return 0;
    const qint64 pageBytes = qFromBigEndian<quint32>(header.constData() + 8);
    return log.size() / (kFrameHeaderBytes + pageBytes);
}

} // namespace

// A sender that pauses gets its log copied without copying it itself: its commits stay
// short, and the database file, not only the log, holds what it sent.
TEST(OutboxCheckpointTest, ALogOfTheUsualSizeIsCopiedWhileTheSenderPauses)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    Outbox outbox(path);
    QString error;
    ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
    // Well past the usual size, well short of the size at which the sender copies. The
    // thread is asked at the first commit that finds the log at its usual size, and its round
    // copies at least every message sent before that commit. A round that catches up soon
    // lets the log start afresh, and what follows waits in the log for a later round: only
    // the messages before the first ask are sure to be copied.
    int sent = 0;
    int copiedAtLeast = 0;
    while (logPages(path) < OutboxCheckpoint::kBackgroundPages + 100) {
        if (logPages(path) < OutboxCheckpoint::kBackgroundPages)
            copiedAtLeast = sent;
        send(outbox, 10, sent);
        sent += 10;
        ASSERT_LT(logPages(path), OutboxCheckpoint::kSenderPages);
    }
    ASSERT_GT(copiedAtLeast, 0);
    // Waits for the copy, however slow the disk. The database file is read without its log,
    // from a copy of it alone.
    const QString alone = TestEnvironment::makeTempDir() + QStringLiteral("/alone.sqlite");
    const auto messagesInTheFile = [&] {
        QFile::remove(alone);
        QFile::remove(alone + QStringLiteral("-wal"));
        if (!QFile::copy(path, alone))
            return qsizetype(0);
        Outbox file(alone);
        QString why;
        return file.open(&why) ? file.entries(std::nullopt, sent).size() : qsizetype(0);
    };
    QElapsedTimer waited;
    waited.start();
    while (messagesInTheFile() < copiedAtLeast && waited.elapsed() < 60000)
        QThread::msleep(20);
    EXPECT_GE(messagesInTheFile(), copiedAtLeast);
}

// A sender that never pauses, so that no copy catches up, still keeps the log bounded.
TEST(OutboxCheckpointTest, ASenderThatNeverPausesKeepsTheLogBounded)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    Outbox outbox(path);
    QString error;
    ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
    // A message takes about eight pages: this writes three times the size at which the sender
    // copies. The sender's copy waits for the thread's round under way; a round begun just
    // after it may keep the log from starting afresh for a commit or two, hence the margin.
    const int messages = 3 * OutboxCheckpoint::kSenderPages / 8;
    send(outbox, messages);
    EXPECT_LT(logPages(path), OutboxCheckpoint::kSenderPages + OutboxCheckpoint::kBackgroundPages / 2);
    EXPECT_EQ(outbox.entries(std::nullopt, messages).size(), messages);
}

// A sender that ends with the log at its usual size empties it as it closes: the next process
// to open the outbox (each `vantiro send` is one) would otherwise read it whole, and copy it
// again. What was sent is in the database file.
TEST(OutboxCheckpointTest, ASenderClosingWithALongLogLeavesItEmpty)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    const int messages = OutboxCheckpoint::kBackgroundPages / 8 + 50;
    {
        Outbox outbox(path);
        QString error;
        ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
        // Another process reading the outbox (its window, say) keeps the thread's copy from
        // catching up, and so the log from starting afresh, while the sender sends: the log
        // is at its usual size when the sender closes, however the copy and the sends fall.
        {
            const QString name = QStringLiteral("reader");
            {
                QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                reader.setDatabaseName(path);
                ASSERT_TRUE(reader.open());
                QSqlQuery read(reader);
                ASSERT_TRUE(read.exec(QStringLiteral("BEGIN")));
                ASSERT_TRUE(read.exec(QStringLiteral("SELECT count(*) FROM message")) && read.next());
                send(outbox, messages);
                ASSERT_GE(logPages(path), OutboxCheckpoint::kBackgroundPages);
                read.finish();
                ASSERT_TRUE(read.exec(QStringLiteral("COMMIT")));
                reader.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
    EXPECT_EQ(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    Outbox next(path);
    QString error;
    ASSERT_TRUE(next.open(&error)) << error.toStdString();
    EXPECT_EQ(next.entries(std::nullopt, messages + 1).size(), messages);
}

// A log shorter than the thread copies at (a few command line sends' worth) is emptied too
// once it reaches the closing size, and left for the next opener below it.
TEST(OutboxCheckpointTest, ASenderClosingEmptiesALogFromTheClosingSizeOn)
{
    const struct {
        int pages;
        bool emptied;
    } cases[] = {
        {OutboxCheckpoint::kClosingPages / 2, false},
        {OutboxCheckpoint::kClosingPages, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pages);
        const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
        int messages = 0;
        {
            Outbox outbox(path);
            QString error;
            ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
            while (logPages(path) < c.pages)
                send(outbox, 1, messages++);
        }
        EXPECT_EQ(QFileInfo(path + QStringLiteral("-wal")).size() == 0, c.emptied);
        Outbox next(path);
        QString error;
        ASSERT_TRUE(next.open(&error)) << error.toStdString();
        EXPECT_EQ(next.entries(std::nullopt, messages + 1).size(), messages);
    }
}
