/*
 * Checks that a mutex known by name shuts out other threads and processes, and that its lock file
 * lives only where it should. Tests across processes start the holder program, wait for its output
 * as the sign that it has the lock, then end it and look at the lock again, by locking or through
 * the probe. Others change the environment to take the runtime directory away, which moves the
 * lock files to a private folder under the cache location. Since the environment belongs to the
 * whole process, each of these puts it back at the end.
 */
#include "platform/sync/NamedMutex.h"
#include "platform/sync/NamedMutexLocker.h"

#include "tests/platform/sync/LockProbe.h"
#include "tests/support/FileModeProbe.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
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
                // Each round makes its own object, so only the shared name can keep the threads
                // apart.
                NamedMutex mutex(QStringLiteral("ThreadMutex"));
                ASSERT_TRUE(mutex.lock());
                // fetch_add returns the count before adding, so anything but 0 means another
                // thread is still between lock and unlock.
                if (inside.fetch_add(1) != 0)
                    overlapped = true;
                // Staying inside for a moment gives an overlap time to show.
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
    // Output arrives only after the holder has locked; starting the waiter sooner could let it win
    // the mutex.
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));

    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        NamedMutex mutex(QStringLiteral("SharedMutex"));
        acquired = mutex.lock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(acquired) << "taken while another process held it";

    // On Unix this is SIGKILL, so no destructor runs in the holder and the lock has to go with the
    // process itself.
    holder.kill();
    holder.waitForFinished();
    // The join comes before the last check because the waiter sets the flag only once lock()
    // returns.
    waiter.join();
    EXPECT_TRUE(acquired);
}

TEST(NamedMutexTest, ProcessReleasesWhenItEndsNormally)
{
    QProcess holder;
    holder.start(QStringLiteral(NAMED_MUTEX_HOLDER), {QStringLiteral("Normal")});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    // The path can be asked of a mutex that was never locked, so this temporary takes nothing.
    const QString lockFile = NamedMutex(QStringLiteral("Normal")).lockFilePath();
    // The probe also answers false when the file cannot be opened; seeing true here first gives
    // the false below its meaning.
    EXPECT_TRUE(isLockFileHeld(lockFile));
    // Closing the holder's standard input ends its read loop, and it returns from main normally.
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

namespace {

// Leaves the process without a runtime directory for the lifetime of the object: a file
// stands where XDG_RUNTIME_DIR points and where the folder Qt falls back to belongs (as when
// another user has taken that name in the temporary folder).
class NoRuntimeDirectory
{
public:
    // The old values are saved before the body changes them. The blocking files carry both names
    // Qt might use, "run" for the variable and "runtime-" plus the user name for the fallback, so
    // neither can serve as a directory.
    NoRuntimeDirectory() : m_runtime(qgetenv("XDG_RUNTIME_DIR")), m_temp(qgetenv("TMPDIR"))
    {
        const QString blocked = TestEnvironment::makeTempDir(QStringLiteral("no-runtime"));
        const passwd *user = ::getpwuid(::geteuid());
        for (const QString &name : {QStringLiteral("run"), QStringLiteral("runtime-") + QString::fromLocal8Bit(user ? user->pw_name : "")}) {
            QFile file(blocked + QLatin1Char('/') + name);
            file.open(QIODevice::WriteOnly);
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(blocked + QStringLiteral("/run")));
        qputenv("TMPDIR", QFile::encodeName(blocked));
    }
    ~NoRuntimeDirectory()
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        // A null value means the variable was not set, so it is removed again instead of being
        // left empty.
        if (m_temp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_temp);
    }

    // Worked out anew on each call, so it follows the cache location in force at that moment.
    static QString privateFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/vantiro-locks");
    }

private:
    QByteArray m_runtime;
    QByteArray m_temp;
};

} // namespace

TEST(NamedMutexTest, WithoutARuntimeDirectoryProcessesMeetInAPrivateFolder)
{
    const NoRuntimeDirectory noRuntime;
    // Proves the setup took effect; otherwise the rest would test the ordinary runtime directory.
    ASSERT_TRUE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty());
    const QString lockFile = NamedMutex(QStringLiteral("Fallback")).lockFilePath();
    EXPECT_EQ(QFileInfo(lockFile).absolutePath(), NoRuntimeDirectory::privateFolder());

    QProcess holder;
    // The holder inherits the changed environment and so must arrive at the same fallback folder
    // by itself.
    holder.start(QStringLiteral(NAMED_MUTEX_HOLDER), {QStringLiteral("Fallback")});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));
    EXPECT_TRUE(isLockFileHeld(lockFile));
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(NoRuntimeDirectory::privateFolder()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    holder.kill();
    // The holder must be gone before this process locks the same name, or lock() would wait for
    // it.
    holder.waitForFinished();

    NamedMutex mutex(QStringLiteral("Fallback"));
    EXPECT_TRUE(mutex.lock());
}

TEST(NamedMutexTest, PrivateLockFolderIsNeverReachedThroughALink)
{
    const NoRuntimeDirectory noRuntime;
    const QString elsewhere = TestEnvironment::makeTempDir(QStringLiteral("elsewhere"));
    // Only the parent is made, which leaves the last name free for the link.
    QDir().mkpath(QFileInfo(NoRuntimeDirectory::privateFolder()).absolutePath());
    ASSERT_TRUE(QFile::link(elsewhere, NoRuntimeDirectory::privateFolder()));
    NamedMutex mutex(QStringLiteral("Linked"));
    EXPECT_FALSE(mutex.lock());
    // Still empty, so the refused lock left no file behind the link.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    // A folder of our own that others could enter is closed to them first.
    ASSERT_TRUE(QFile::remove(NoRuntimeDirectory::privateFolder()));
    ASSERT_TRUE(QDir().mkdir(NoRuntimeDirectory::privateFolder()));
    ::chmod(QFile::encodeName(NoRuntimeDirectory::privateFolder()).constData(), 0755);
    // The same object can try again after a refusal, now that a real folder stands there.
    ASSERT_TRUE(mutex.lock());
    EXPECT_EQ(QFileInfo(NoRuntimeDirectory::privateFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST(NamedMutexTest, UnusableNamesAndLockFilesAreRefused)
{
    for (const char *name : {"", "a/b", "..", "."}) {
        NamedMutex mutex(QString::fromLatin1(name));
        EXPECT_FALSE(mutex.lock()) << name;
        EXPECT_FALSE(mutex.isLocked()) << name;
    }
    NamedMutex linked(QStringLiteral("Linked"));
    // The target does not exist, so if it appears later, opening the lock file went through the
    // link and created it.
    const QString target = TestEnvironment::makeTempDir() + QStringLiteral("/target");
    ASSERT_TRUE(QFile::link(target, linked.lockFilePath()));
    EXPECT_FALSE(linked.lock());
    EXPECT_FALSE(QFile::exists(target)) << "followed a symbolic link";

    NamedMutex directory(QStringLiteral("Directory"));
    // Puts a directory at the very path where the lock file belongs.
    ASSERT_TRUE(QDir().mkpath(directory.lockFilePath()));
    EXPECT_FALSE(directory.lock());
}

namespace {

// Kept global because a Qt message handler is a plain function and cannot capture anything.
QStringList g_messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

} // namespace

// A session without XDG_RUNTIME_DIR (root, su, ssh) takes a lock for every log line: none of
// them may print a warning into the terminal.
TEST(NamedMutexTest, WithoutXdgRuntimeDirLocksAreTakenInThePrivateFolderWithoutAWord)
{
    // Only the variable goes here, with nothing blocking Qt's own fallback, a case in which asking
    // Qt for the runtime location prints a warning.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    QString lockFile;
    // A new object each round, as for separate log lines; it is destroyed before the next one
    // locks the same name.
    for (int i = 0; i < 3; ++i) {
        NamedMutex mutex(QStringLiteral("Quiet"));
        EXPECT_TRUE(mutex.lock());
        lockFile = mutex.lockFilePath();
    }
    qInstallMessageHandler(previous);
    qputenv("XDG_RUNTIME_DIR", runtime);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo(lockFile).absolutePath(), NoRuntimeDirectory::privateFolder());
}

// The folders made on the way to the private lock folder are the user's alone too.
TEST(NamedMutexTest, FoldersMadeForThePrivateLockFolderArePrivateWhateverTheUmask)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    // This folder does not exist yet, so taking the lock has to create all three levels: made,
    // cache and the lock folder.
    const QString made = TestEnvironment::makeTempDir() + QStringLiteral("/made");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(made + QStringLiteral("/cache")));
    {
        // With a umask of 0 nothing is masked out, so a folder created with mode 0777 would stay
        // open to everyone; 0700 must come from the lock code.
        const FileModeProbe::Umask open(0);
        NamedMutex mutex(QStringLiteral("Umask"));
        EXPECT_TRUE(mutex.lock());
    }
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("XDG_CACHE_HOME", cache);
    for (const QString &folder : {made, made + QStringLiteral("/cache"), made + QStringLiteral("/cache/vantiro-locks")})
        EXPECT_EQ(FileModeProbe::of(folder), 0700u) << folder.toStdString();
}
