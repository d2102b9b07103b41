/*
 * Tests how DataProtection turns text into "dp1:" values and back, and how it treats the key file
 * these depend on. The key file lies below the folder named by XDG_CONFIG_HOME, so tests change
 * that variable to act as another user and set it back afterwards. Several tests count on starting
 * without a key file; the first call to protect makes it. Others damage the file or change its
 * mode or owner and then look at the result, the file and the logged refusal.
 */
#include "platform/protect/DataProtection.h"

#include "tests/support/FileModeProbe.h"
#include "tests/support/RefusalLog.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A failed check here does not stop the test; the caller then gets a null text.
QString protectOrFail(const QString &plain)
{
    QString stored;
    EXPECT_TRUE(DataProtection::protect(plain, &stored));
    return stored;
}

// A file that cannot be opened reads like an empty one, so callers compare the size or the
// content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncating keeps the mode of an existing file, while a new one gets its mode from the umask. The
// bytes are flushed when the QFile goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Looks at a link itself, not at its target, and gives 0 when nothing can be examined.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

} // namespace

TEST(DataProtectionTest, ProtectedTextRoundTrips)
{
    // A text that already begins with the prefix must be protected like any other, or it would not
    // come back as it was.
    for (const QString &plain : {QString(), QStringLiteral("secret"), QStringLiteral("pässwörd € 密码"),
                                 QStringLiteral("dp1:looks protected"), QString(5000, QLatin1Char('x'))}) {
        const QString stored = protectOrFail(plain);
        EXPECT_TRUE(stored.startsWith(QLatin1String("dp1:")));
        // Every text contains the empty one, so that case is left out.
        EXPECT_FALSE(stored.contains(plain) && !plain.isEmpty());
        EXPECT_EQ(DataProtection::unprotect(stored), plain);
    }
}

TEST(DataProtectionTest, EachProtectionUsesAFreshNonce)
{
    EXPECT_NE(protectOrFail(QStringLiteral("same")), protectOrFail(QStringLiteral("same")));
}

TEST(DataProtectionTest, KeyFileIsPrivateAndMadeOnce)
{
    const QString keyFile = DataProtection::keyFilePath();
    EXPECT_EQ(keyFile, TestEnvironment::userConfigDir() + QStringLiteral("/Corvisk/vantiro.key"));
    // Asking for the path must not create the file; the first protect does.
    EXPECT_FALSE(QFile::exists(keyFile));
    protectOrFail(QStringLiteral("a"));
    const QByteArray key = readFile(keyFile);
    EXPECT_EQ(key.size(), 32);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    protectOrFail(QStringLiteral("b"));
    EXPECT_EQ(readFile(keyFile), key);
    // Nothing else, such as a temporary file, may stay beside the key.
    EXPECT_EQ(QDir(QFileInfo(keyFile).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("vantiro.key")});
}

TEST(DataProtectionTest, TextWithoutThePrefixIsPlain)
{
    // The prefix counts only in lower case, complete and at the very start; anything else is
    // returned as it is.
    for (const char *text : {"", "secret", "dp1", "DP1:abc", " dp1:abc", "NULL"})
        EXPECT_EQ(DataProtection::unprotect(QString::fromLatin1(text)), QString::fromLatin1(text)) << text;
    EXPECT_FALSE(QFile::exists(DataProtection::keyFilePath())) << "reading plain text made a key";
}

TEST(DataProtectionTest, ValuesThatCannotBeOpenedReadAsEmpty)
{
    const QString good = protectOrFail(QStringLiteral("secret"));
    QString flipped = good;
    // Index 10 is the seventh character after the four of "dp1:". An A becomes B and anything else
    // becomes A, so the text is sure to differ.
    flipped[10] = flipped[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // The rows are no content, content that is not base64, a value cut by 8 characters, 20
    // well-formed bytes that were never protected, and the changed value.
    for (const QString &bad : {QStringLiteral("dp1:"), QStringLiteral("dp1:!!not base64!!"), good.left(good.size() - 8),
                               QStringLiteral("dp1:") + QString::fromLatin1(QByteArray(20, 'k').toBase64()), flipped}) {
        EXPECT_EQ(DataProtection::unprotect(bad), QString()) << qPrintable(bad);
    }
}

TEST(DataProtectionTest, AnotherUsersValueReadsAsEmpty)
{
    const QString mine = protectOrFail(QStringLiteral("secret"));
    const QString otherHome = TestEnvironment::makeTempDir(QStringLiteral("other-user"));
    // Another config folder means another key, which is what sets two users apart here.
    qputenv("XDG_CONFIG_HOME", otherHome.toLocal8Bit());
    EXPECT_EQ(DataProtection::unprotect(mine), QString());
    const QString theirs = protectOrFail(QStringLiteral("theirs"));
    qputenv("XDG_CONFIG_HOME", TestEnvironment::userConfigDir().toLocal8Bit());
    EXPECT_EQ(DataProtection::unprotect(theirs), QString());
    // The first key must have survived the making of the second.
    EXPECT_EQ(DataProtection::unprotect(mine), QStringLiteral("secret"));
}

TEST(DataProtectionTest, BrokenKeyFileIsNeitherUsedNorReplaced)
{
    // No protect call has made the folder yet.
    QDir().mkpath(QFileInfo(DataProtection::keyFilePath()).absolutePath());
    {
        // The block closes the file, so that the five bytes are on disk before protect looks at
        // them.
        QFile key(DataProtection::keyFilePath());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write("short");
    }
    QString stored = QStringLiteral("untouched");
    EXPECT_FALSE(DataProtection::protect(QStringLiteral("secret"), &stored));
    // On failure protect leaves the output as it was.
    EXPECT_EQ(stored, QStringLiteral("untouched"));
    EXPECT_EQ(readFile(DataProtection::keyFilePath()), QByteArray("short"));
}

TEST(DataProtectionTest, NoKeyWhereTheConfigFolderCannotBeMade)
{
    const QString blocker = TestEnvironment::makeTempDir() + QStringLiteral("/file");
    QFile(blocker).open(QIODevice::WriteOnly);
    // The config folder is now an ordinary file, so no folder can be made below it.
    qputenv("XDG_CONFIG_HOME", blocker.toLocal8Bit());
    QString stored;
    EXPECT_FALSE(DataProtection::protect(QStringLiteral("secret"), &stored));
    qputenv("XDG_CONFIG_HOME", TestEnvironment::userConfigDir().toLocal8Bit());
}

TEST(DataProtectionTest, ThreadsShareOneNewKey)
{
    // No key exists yet, so the eight threads compete to make it. If two of them kept different
    // keys, some value would fail to open again.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The counter is shared by reference, but t is copied because the loop goes on changing
        // it.
        threads.emplace_back([&failures, t] {
            for (int i = 0; i < 20; ++i) {
                const QString plain = QStringLiteral("t%1-%2").arg(t).arg(i);
                QString stored;
                if (!DataProtection::protect(plain, &stored) || DataProtection::unprotect(stored) != plain)
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(QDir(QFileInfo(DataProtection::keyFilePath()).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST(DataProtectionTest, ValueUnderABrokenKeyIsAFailureOfItsOwn)
{
    const QString keyFile = DataProtection::keyFilePath();
    const QString stored = protectOrFail(QStringLiteral("secret"));
    const QByteArray key = readFile(keyFile);
    const QString elsewhere = TestEnvironment::makeTempDir() + QStringLiteral("/vantiro.key");
    writeFile(elsewhere, key);
    // The copy is as private as the real key, so in the last case the link is the only thing
    // wrong.
    QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner);
    const struct {
        const char *name;
        std::function<void()> breakKey;
    } cases[] = {
        {"random bytes", [&] { writeFile(keyFile, QByteArray(32, '\x5a')); }},
        {"31 bytes", [&] { writeFile(keyFile, key.left(31)); }},
        {"0 bytes", [&] { writeFile(keyFile, QByteArray()); }},
        {"no key", [&] { QFile::remove(keyFile); }},
        {"a link to the right key", [&] { QFile::remove(keyFile); QFile::link(elsewhere, keyFile); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.breakKey();
        // Unlike protect, a failing unprotect must clear the output, so old content cannot pass
        // for a result.
        QString plain = QStringLiteral("left over");
        EXPECT_FALSE(DataProtection::unprotect(stored, &plain));
        EXPECT_EQ(plain, QString());
        // Removing comes first because the last case leaves a link here, and writing would go
        // through it to the other file.
        QFile::remove(keyFile);
        writeFile(keyFile, key);
        // The new file's mode depends on the umask, and a key that others can write would be
        // refused.
        QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(DataProtection::unprotect(stored, &plain));
        EXPECT_EQ(plain, QStringLiteral("secret"));
    }
}

TEST(DataProtectionTest, KeyFileOthersCanReadIsMadePrivateBeforeUse)
{
    const QString stored = protectOrFail(QStringLiteral("secret"));
    // These modes let others read but not write, which is repaired to 0600. A failure message
    // shows the mode in decimal, 0644 as 420.
    for (const mode_t mode : {mode_t(0644), mode_t(0640), mode_t(0604)}) {
        ASSERT_EQ(::chmod(QFile::encodeName(DataProtection::keyFilePath()).constData(), mode), 0);
        QString plain;
        EXPECT_TRUE(DataProtection::unprotect(stored, &plain)) << mode;
        EXPECT_EQ(plain, QStringLiteral("secret"));
        EXPECT_EQ(modeOf(DataProtection::keyFilePath()), 0600u) << mode;
    }
}

// Someone else may have written the key that others can write: it is refused, by name, and
// not repaired.
TEST(DataProtectionTest, KeyFileOthersCanWriteIsRefused)
{
    const QString keyFile = DataProtection::keyFilePath();
    const QString stored = protectOrFail(QStringLiteral("secret"));
    // Write permission for the group, for others, and for both without read permission.
    for (const mode_t mode : {mode_t(0660), mode_t(0606), mode_t(0622)}) {
        ASSERT_EQ(::chmod(QFile::encodeName(keyFile).constData(), mode), 0);
        const RefusalLog log;
        QString plain;
        EXPECT_FALSE(DataProtection::unprotect(stored, &plain)) << mode;
        QString again;
        EXPECT_FALSE(DataProtection::protect(QStringLiteral("secret"), &again)) << mode;
        ASSERT_FALSE(log.messages().isEmpty()) << mode;
        EXPECT_TRUE(log.messages().first().contains(keyFile)) << log.messages().first().toStdString();
        EXPECT_EQ(modeOf(keyFile), mode);
    }
}

TEST(DataProtectionTest, KeyFolderIsPrivateWhateverTheUmask)
{
    {
        // With a umask of 0 no permission bits are taken away, so private modes can come only from
        // the code that creates the folder and the file.
        const FileModeProbe::Umask open(0);
        protectOrFail(QStringLiteral("a"));
    }
    EXPECT_EQ(modeOf(QFileInfo(DataProtection::keyFilePath()).path()), 0700u);
    EXPECT_EQ(modeOf(DataProtection::keyFilePath()), 0600u);
}

TEST(DataProtectionTest, AnotherUsersKeyFileIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const QString stored = protectOrFail(QStringLiteral("secret"));
    // Root can still read the file after this, so the refusals below must come from its owner and
    // not from a failed open.
    ASSERT_EQ(::chown(QFile::encodeName(DataProtection::keyFilePath()).constData(), 65534, 65534), 0);
    QString plain;
    EXPECT_FALSE(DataProtection::unprotect(stored, &plain));
    QString again;
    EXPECT_FALSE(DataProtection::protect(QStringLiteral("secret"), &again));
}
