/*
 * Checks the log writer: the exact bytes of a line, when a file is written to, emptied or left
 * alone, and how several writers share one file. Most tests build a Logger on a path in a
 * temporary folder, call WriteLine and compare the bytes of the file afterwards. A missing file is
 * not created, so the tests that expect output make the file first with newLogFile. The
 * concurrency test also starts the helper program, which writes through its own Logger, and the
 * last test takes the paths from the registry store.
 */
#include "shared/Logger.h"

#include "tests/shared/ConfigFixtures.h"
#include "tests/shared/RegistryFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

using namespace ConfigFixtures;

namespace {

QString newLogFile(const QByteArray &content)
{
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("log")) + QStringLiteral("/logger.vtr");
    writeBytes(path, content);
    return path;
}

// Anchored at the start only, so it serves for one line and for a whole file whose first bytes
// must be a stamp.
const QRegularExpression kStamp(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d,\\d\\d:\\d\\d>>"));

} // namespace

TEST(LoggerTest, LineFormat)
{
    // The 59 seconds show that the time is cut to the minute and not rounded: 09:05:59 gives
    // 09:05.
    const QDateTime when(QDate(2026, 2, 3), QTime(9, 5, 59));
    const struct {
        QString message;
        int code;
        QByteArray expected;
    } cases[] = {
        {QStringLiteral("CKL:Authentication successful"), 0, "03/02/26,09:05>>CKL:Authentication successful 0\r\n"},
        {QStringLiteral("two\nlines"), 7, "03/02/26,09:05>>two\nlines 7\r\n"},
        {QString(), -12, "03/02/26,09:05>> -12\r\n"},
        {QStringLiteral("Zoë"), 0, "03/02/26,09:05>>Zo\xc3\xab 0\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Logger::FormatLine(when, c.message, c.code), c.expected) << c.expected.constData();
    // Day 17 cannot be a month and hour 22 needs a 24-hour clock, so this pins down both the order
    // of the fields and the hour format.
    EXPECT_EQ(Logger::FormatLine(QDateTime(QDate(2026, 12, 17), QTime(22, 45)), QStringLiteral("x"), 0),
              QByteArray("17/12/26,22:45>>x 0\r\n"));
}

TEST(LoggerTest, WithoutTheFileNothingIsWrittenOrCreated)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/logger.vtr");
    Logger logger(path);
    // True does not mean that a line was stored: a missing file, or an empty path, counts as
    // success.
    EXPECT_TRUE(logger.WriteLine(QStringLiteral("dropped"), 0));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(Logger(QString()).WriteLine(QStringLiteral("dropped"), 0));
}

TEST(LoggerTest, LinesAreAppendedWhole)
{
    const QString path = newLogFile(QByteArray());
    Logger logger(path);
    logger.WriteLine(QStringLiteral("first"), 0);
    logger.WriteLine(QStringLiteral("second"), 3);
    // The closing line break of the second line leaves an empty last piece, so two lines split
    // into three.
    const QStringList lines = QString::fromUtf8(readBytes(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(kStamp.match(lines[0]).hasMatch());
    EXPECT_TRUE(lines[0].endsWith(QLatin1String(">>first 0")));
    EXPECT_TRUE(lines[1].endsWith(QLatin1String(">>second 3")));
    EXPECT_EQ(lines[2], QString());
}

TEST(LoggerTest, FileAboveOneMebibyteIsEmptiedFirst)
{
    // A file of exactly kMaxSize is still appended to, and one byte more empties it before the new
    // line is written.
    for (const qint64 size : {Logger::kMaxSize, Logger::kMaxSize + 1}) {
        const QString path = newLogFile(QByteArray(size, 'x'));
        Logger(path).WriteLine(QStringLiteral("after"), 0);
        const QByteArray content = readBytes(path);
        if (size > Logger::kMaxSize) {
            EXPECT_TRUE(kStamp.match(QString::fromUtf8(content)).hasMatch()) << size;
            EXPECT_TRUE(content.endsWith(">>after 0\r\n")) << size;
            EXPECT_EQ(content.count("\r\n"), 1) << size;
        } else {
            // The stamp has a fixed width, so the length is the same even if the minute changes
            // between the write and this call.
            EXPECT_EQ(content.size(), size + Logger::FormatLine(QDateTime::currentDateTime(), QStringLiteral("after"), 0).size())
                << size;
        }
    }
}

TEST(LoggerTest, ThreadsAndProcessesNeverInterleave)
{
    const QString path = newLogFile(QByteArray());
    constexpr int kLines = 300;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int p = 0; p < 3; ++p) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QStringLiteral(SHARED_TEST_HELPER),
                                {QStringLiteral("log"), path, QStringLiteral("proc%1").arg(p), QString::number(kLines)});
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&path, t] {
            Logger logger(path);
            for (int i = 0; i < kLines; ++i)
                logger.WriteLine(QStringLiteral("thread%1:line %2").arg(t).arg(i), i);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (auto &process : processes)
        ASSERT_TRUE(process->waitForFinished(60000));

    // Both ends are anchored, so a line with a piece of another writer's line in it does not
    // match. The number appears twice, in the message and as the code, and the two must agree.
    const QRegularExpression line(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d,\\d\\d:\\d\\d>>(\\w+):line (\\d+) (\\d+)$"));
    QStringList lines = QString::fromUtf8(readBytes(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    QMap<QString, int> perWriter;
    for (const QString &text : lines) {
        const auto match = line.match(text);
        ASSERT_TRUE(match.hasMatch()) << qPrintable(text);
        EXPECT_EQ(match.captured(2), match.captured(3));
        // A new map entry starts at 0, so the numbers of each writer must run 0, 1, 2 and so on,
        // with no gap or repeat.
        EXPECT_EQ(match.captured(2).toInt(), perWriter[match.captured(1)]++) << "lines of one writer stay in order";
    }
    // Three processes and three threads make six writers with 300 lines each, 1800 lines in all.
    EXPECT_EQ(perWriter.size(), 6);
    for (const int count : perWriter)
        EXPECT_EQ(count, kLines);
}

TEST(LoggerTest, OnlyRegularFilesAreWritten)
{
    const QString dir = TestEnvironment::makeTempDir();
    const QString fifo = dir + QStringLiteral("/fifo");
    // Opening a FIFO for writing normally waits until a reader opens it, so without a check of the
    // file type WriteLine could hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(Logger(fifo).WriteLine(QStringLiteral("not blocked"), 0));
    EXPECT_TRUE(Logger(dir).WriteLine(QStringLiteral("a folder"), 0));
}

TEST(LoggerTest, LinksAreNotFollowed)
{
    // A link in the log file's place, to a small file and to one above the size limit:
    // the target is neither appended to nor emptied.
    for (const qint64 size : {qint64(5), Logger::kMaxSize + 10}) {
        const QString target = newLogFile(QByteArray(size, 'k'));
        // The link gets a folder of its own, because the target already has the name logger.vtr in
        // its folder.
        const QString link = TestEnvironment::makeTempDir() + QStringLiteral("/logger.vtr");
        ASSERT_TRUE(QFile::link(target, link));
        Logger(link).WriteLine(QStringLiteral("through a link"), 0);
        EXPECT_TRUE(readBytes(target) == QByteArray(size, 'k')) << "target changed, size " << size;
    }
}

TEST(LoggerTest, AnotherUsersFileIsNotWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const QString path = newLogFile(QByteArray("theirs\r\n"));
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    Logger(path).WriteLine(QStringLiteral("not mine"), 0);
    EXPECT_EQ(readBytes(path), QByteArray("theirs\r\n"));
}

TEST(LoggerTest, LogFilesAreFoundThroughTheRegistry)
{
    // Without a path argument the Logger takes its file from the registry, and with no entry there
    // the path is empty, which makes WriteLine do nothing.
    EXPECT_EQ(Logger().filePath(), QString()) << "no installation, no log";
    EXPECT_EQ(Logger(Logger::Owner::Wizard).filePath(), QString());
    RegistryFixture::setInstallPath(QStringLiteral("Vantiro"), QStringLiteral("/opt/vantiro"));
    RegistryFixture::setInstallPath(QStringLiteral("Dunmere"), QStringLiteral("/opt/dunmere"));
    EXPECT_EQ(Logger().filePath(), QStringLiteral("/opt/vantiro/Data/logger.vtr"));
    EXPECT_EQ(Logger(Logger::Owner::Wizard).filePath(), QStringLiteral("/opt/dunmerelogger.dmr"));
}
