#include "platform/sync/NamedMutex.h"
#include "platform/sync/NamedMutexLocker.h"

#include "tests/platform/sync/LockProbe.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

TEST(NamedMutexTest, ThreadsExcludeEachOther)
{
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                NamedMutex mutex(QStringLiteral("ThreadMutex"));
                ASSERT_TRUE(mutex.lock());
                if (inside.fetch_add(1) != 0)
                    overlapped = true;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                inside.fetch_sub(1);
                mutex.unlock();
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_FALSE(overlapped);
}

TEST(NamedMutexTest, AnotherProcessWaitsUntilTheHolderDies)
{
    QProcess holder;
    holder.start(QStringLiteral(NAMED_MUTEX_HOLDER), {QStringLiteral("SharedMutex")});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));

    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        NamedMutex mutex(QStringLiteral("SharedMutex"));
        acquired = mutex.lock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(acquired) << "taken while another process held it";

    holder.kill();
    holder.waitForFinished();
    waiter.join();
    EXPECT_TRUE(acquired);
}

TEST(NamedMutexTest, ProcessReleasesWhenItEndsNormally)
{
    QProcess holder;
    holder.start(QStringLiteral(NAMED_MUTEX_HOLDER), {QStringLiteral("Normal")});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    const QString lockFile = NamedMutex(QStringLiteral("Normal")).lockFilePath();
    EXPECT_TRUE(isLockFileHeld(lockFile));
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_FALSE(isLockFileHeld(lockFile));
}

TEST(NamedMutexTest, DifferentNamesDoNotMeet)
{
    NamedMutex first(QStringLiteral("First"));
    NamedMutex second(QStringLiteral("Second"));
    ASSERT_TRUE(first.lock());
    EXPECT_TRUE(second.lock());
}

TEST(NamedMutexTest, LockerHoldsForItsScope)
{
    const QString lockFile = NamedMutex(QStringLiteral("Scoped")).lockFilePath();
    EXPECT_TRUE(lockFile.startsWith(TestEnvironment::runtimeDir()));
    {
        const NamedMutexLocker locker(QStringLiteral("Scoped"));
        ASSERT_TRUE(locker.isLocked());
        EXPECT_TRUE(isLockFileHeld(lockFile));
    }
    EXPECT_FALSE(isLockFileHeld(lockFile));
}

TEST(NamedMutexTest, UnusableNamesAndLockFilesAreRefused)
{
    for (const char *name : {"", "a/b", "..", "."}) {
        NamedMutex mutex(QString::fromLatin1(name));
        EXPECT_FALSE(mutex.lock()) << name;
        EXPECT_FALSE(mutex.isLocked()) << name;
    }
    NamedMutex linked(QStringLiteral("Linked"));
    const QString target = TestEnvironment::makeTempDir() + QStringLiteral("/target");
    ASSERT_TRUE(QFile::link(target, linked.lockFilePath()));
    EXPECT_FALSE(linked.lock());
    EXPECT_FALSE(QFile::exists(target)) << "followed a symbolic link";

    NamedMutex directory(QStringLiteral("Directory"));
    ASSERT_TRUE(QDir().mkpath(directory.lockFilePath()));
    EXPECT_FALSE(directory.lock());
}
