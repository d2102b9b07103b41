/*
 * Tests RegistryKey, which serves backslash-separated registry paths from INI files: one store for
 * the machine and one for the user, both named Corvisk/Tamsel.ini below their config folders. Most
 * tests write a store by hand, read it through query or pathValue, and compare status and value.
 * Reads try the user's store before the machine's, while writes prefer the machine's and fall back
 * to the user's. The later tests cover changed stores, refused ones, and the modes of new files
 * and folders.
 */
#include "platform/registry/RegistryKey.h"

#include "tests/support/FullDisk.h"
#include "tests/support/FileModeProbe.h"
#include "tests/support/RefusalLog.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Corvisk\\Tamsel\\Vantiro\\2.0\\Application");

QString machineStore()
{
    return TestEnvironment::machineConfigDir() + QStringLiteral("/Corvisk/Tamsel.ini");
}

QString userStore()
{
    return TestEnvironment::userConfigDir() + QStringLiteral("/Corvisk/Tamsel.ini");
}

// Creates the folder first, taking the path without its last part, and replaces any earlier
// content. A failed open ends this helper but not the test that called it.
void writeStore(const QString &path, const QByteArray &content)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Turns a directory into something no store can be written below.
void blockDirectory(const QString &dir)
{
    // A plain file in the folder's place stops root too, which permission bits would not.
    QDir(dir).removeRecursively();
    QFile file(dir);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Opens the key anew for each call, so no test depends on a key object kept from before. The
// buffer size includes room for a terminator.
RegistryKey::Status query(const QString &name, QString *value, qsizetype buffer = 400)
{
    return RegistryKey::createMachineKey(kKey).queryString(name, value, buffer);
}

// Ignores the status; when nothing is found the result is a null text.
QString pathValue()
{
    QString value;
    query(QStringLiteral("Path"), &value);
    return value;
}

// Sets the store's content time, so that a read may keep what it found.
void setModified(const QString &path, const timespec &when)
{
    // The first entry is the access time, which is left alone; the second is the modification
    // time.
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Taken once at start, so that two stores stamped with it have exactly the same time.
const timespec kAnHourAgo{::time(nullptr) - 3600, 0};

} // namespace

TEST(RegistryKeyTest, ReadsAPlainStringFromTheMachineStore)
{
    writeStore(machineStore(), "[Vantiro]\n2.0\\Application\\Path=/opt/vantiro\n");
    QString value;
    EXPECT_EQ(query(QStringLiteral("Path"), &value), RegistryKey::Status::Ok);
    EXPECT_EQ(value, QStringLiteral("/opt/vantiro"));
}

// A user's own installation is found before the machine-wide one.
TEST(RegistryKeyTest, PerUserStoreWinsOverMachineStore)
{
    // The user's store lacks Other, so the search goes on to the machine's store for each value
    // and does not stop at the first store that has the key.
    writeStore(machineStore(), "[Vantiro]\n2.0\\Application\\Path=/machine\n2.0\\Application\\Other=only-machine\n");
    writeStore(userStore(), "[Vantiro]\n2.0\\Application\\Path=/user\n");
    QString path;
    QString other;
    EXPECT_EQ(query(QStringLiteral("Path"), &path), RegistryKey::Status::Ok);
    EXPECT_EQ(path, QStringLiteral("/user"));
    EXPECT_EQ(query(QStringLiteral("Other"), &other), RegistryKey::Status::Ok);
    EXPECT_EQ(other, QStringLiteral("only-machine"));
}

TEST(RegistryKeyTest, ValuesOfAnotherTypeAreNotStrings)
{
    // A bare comma makes QSettings read a list, while a quoted one stays part of a single string.
    // Entries marked with @ hold other types.
    struct Case {
        const char *line;
        RegistryKey::Status expected;
    };
    const Case cases[] = {
        {"Path=/opt/a b", RegistryKey::Status::Ok},
        {"Path=\"/opt/a,b\"", RegistryKey::Status::Ok},
        {"Path=/opt/a, /opt/b", RegistryKey::Status::WrongType},
        {"Path=@ByteArray(/opt/x)", RegistryKey::Status::WrongType},
        {"Path=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", RegistryKey::Status::WrongType},
    };
    for (const Case &c : cases) {
        writeStore(machineStore(), QByteArray("[Vantiro]\n2.0\\Application\\") + c.line + "\n");
        // This text shows that a refused value does not touch the output.
        QString value = QStringLiteral("untouched");
        EXPECT_EQ(query(QStringLiteral("Path"), &value), c.expected) << c.line;
        if (c.expected != RegistryKey::Status::Ok) {
            EXPECT_EQ(value, QStringLiteral("untouched")) << c.line;
        }
    }
}

TEST(RegistryKeyTest, ValueMustFitTheBufferWithItsTerminator)
{
    // With a buffer of 10, nine characters and the terminator just fit; ten characters would need
    // 11 and give MoreData.
    for (const int length : {9, 10, 11}) {
        writeStore(machineStore(), "[Vantiro]\n2.0\\Application\\Path=" + QByteArray(length, 'p') + "\n");
        QString value;
        const auto status = query(QStringLiteral("Path"), &value, 10);
        EXPECT_EQ(status, length < 10 ? RegistryKey::Status::Ok : RegistryKey::Status::MoreData) << length;
    }
}

TEST(RegistryKeyTest, MissingValueOrKeyIsNotFound)
{
    writeStore(machineStore(), "[Vantiro]\n2.0\\Application\\Path=/opt/v\n");
    QString value;
    EXPECT_EQ(query(QStringLiteral("Other"), &value), RegistryKey::Status::NotFound);
    // An open key says only that it could be created; its values may still be missing.
    const RegistryKey other = RegistryKey::createMachineKey(QStringLiteral("SOFTWARE\\Corvisk\\Tamsel\\Dunmere\\2.0\\Application"));
    EXPECT_TRUE(other.isOpen()); // missing but creatable
    EXPECT_EQ(other.queryString(QStringLiteral("Path"), &value, 400), RegistryKey::Status::NotFound);
}

TEST(RegistryKeyTest, PathsThatNameNoStoreGiveClosedKeys)
{
    // A path needs SOFTWARE and two more parts before it names a store. Because those parts become
    // folder and file names, ".." and a slash are refused.
    for (const char *path : {"", "SOFTWARE", "SOFTWARE\\Corvisk", "HARDWARE\\Corvisk\\Tamsel", "SOFTWARE\\..\\Tamsel",
                             "SOFTWARE\\Cor/visk\\Tamsel"}) {
        EXPECT_FALSE(RegistryKey::createMachineKey(QString::fromLatin1(path)).isOpen()) << path;
    }
    // A closed key has no place to put a subkey, so the result is closed as well.
    EXPECT_FALSE(RegistryKey().createSubKey(QStringLiteral("Vantiro")).isOpen());
}

TEST(RegistryKeyTest, SubKeysChainToTheSameValue)
{
    writeStore(machineStore(), "[Vantiro]\n2.0\\Application\\Path=/opt/v\n");
    const RegistryKey family = RegistryKey::createMachineKey(QStringLiteral("SOFTWARE\\Corvisk\\Tamsel"));
    // Splitting the path at other points must lead to the same entry as the full path does.
    const RegistryKey section = family.createSubKey(QStringLiteral("Vantiro\\2.0")).createSubKey(QStringLiteral("Application"));
    QString value;
    EXPECT_EQ(section.queryString(QStringLiteral("Path"), &value, 400), RegistryKey::Status::Ok);
    EXPECT_EQ(value, QStringLiteral("/opt/v"));
}

TEST(RegistryKeyTest, WritesGoToTheMachineStoreWhenWritable)
{
    const RegistryKey key = RegistryKey::createMachineKey(kKey);
    // The comma matters: if it were written without quotes, the value would read back as a list
    // and give WrongType.
    ASSERT_EQ(key.setString(QStringLiteral("Path"), QStringLiteral("/opt/a,b")), RegistryKey::Status::Ok);
    EXPECT_TRUE(QFile::exists(machineStore()));
    EXPECT_FALSE(QFile::exists(userStore()));
    QString value;
    EXPECT_EQ(query(QStringLiteral("Path"), &value), RegistryKey::Status::Ok);
    EXPECT_EQ(value, QStringLiteral("/opt/a,b"));
}

TEST(RegistryKeyTest, AFullDiskFailsTheWriteAndKeepsTheStore)
{
    // For each kind of full disk, the first function stores a short value and the second tries to
    // replace it with a much longer one.
    for (const FullDisk::Kind disk : FullDisk::kinds()) {
        SCOPED_TRACE(FullDisk::name(disk));
        QByteArray stored;
        const FullDisk::Outcome outcome = FullDisk::run(
            disk,
            [](const QString &folder) {
                qputenv("XDG_CONFIG_DIRS", QFile::encodeName(folder));
                RegistryKey::createMachineKey(kKey).setString(QStringLiteral("Path"), QStringLiteral("/opt/old"));
            },
            [](const QString &) {
                const RegistryKey::Status status = RegistryKey::createMachineKey(kKey).setString(
                    QStringLiteral("Path"), QStringLiteral("/opt/new/") + QString(200, QLatin1Char('n')));
                // Any status but WriteFailed gives an empty text, which fails the comparison
                // below.
                return status == RegistryKey::Status::WriteFailed ? QStringLiteral("failed") : QString();
            });
        EXPECT_EQ(outcome.error, QStringLiteral("failed"));
        // The store must be the only file there, with no partial or temporary one beside it.
        EXPECT_EQ(outcome.files.keys(), QStringList{"Corvisk/Tamsel.ini"});
        EXPECT_TRUE(outcome.files.value(QStringLiteral("Corvisk/Tamsel.ini")).contains("Path=/opt/old"))
            << outcome.files.value(QStringLiteral("Corvisk/Tamsel.ini")).toStdString();
    }
}

TEST(RegistryKeyTest, WritesFallBackToThePerUserStore)
{
    blockDirectory(TestEnvironment::machineConfigDir());
    const RegistryKey key = RegistryKey::createMachineKey(kKey);
    // The key opens although the machine's store cannot be made, because the user's can.
    ASSERT_TRUE(key.isOpen());
    ASSERT_EQ(key.setString(QStringLiteral("Path"), QStringLiteral("/home/opt")), RegistryKey::Status::Ok);
    EXPECT_TRUE(QFile::exists(userStore()));
    QString value;
    EXPECT_EQ(query(QStringLiteral("Path"), &value), RegistryKey::Status::Ok);
    EXPECT_EQ(value, QStringLiteral("/home/opt"));
}

TEST(RegistryKeyTest, KeyThatCannotBeCreatedStaysClosed)
{
    blockDirectory(TestEnvironment::machineConfigDir());
    blockDirectory(TestEnvironment::userConfigDir());
    const RegistryKey key = RegistryKey::createMachineKey(kKey);
    EXPECT_FALSE(key.isOpen());
    // Writing to a closed key reports NotFound and not WriteFailed.
    EXPECT_EQ(key.setString(QStringLiteral("Path"), QStringLiteral("/x")), RegistryKey::Status::NotFound);
}

// A per-user store another user could have planted or changed is not read: the machine's
// value is found instead, and the refusal names the file.
// Every read finds what the store holds now, also where the change set the content time
// back or came right after the last read. (A rewrite that keeps the size and the content
// time to the millisecond is not seen: QSettings keeps what it parsed on those two alone.)
TEST(RegistryKeyTest, AChangedStoreIsReadAgain)
{
    writeStore(machineStore(), "[Vantiro]\n2.0\\Application\\Path=/aaaa\n");
    setModified(machineStore(), kAnHourAgo);
    EXPECT_EQ(pathValue(), QStringLiteral("/aaaa"));
    EXPECT_EQ(pathValue(), QStringLiteral("/aaaa"));
    writeStore(machineStore(), "[Vantiro]\n2.0\\Application\\Path=/bbbbbb\n");
    // The time is the same as before the rewrite, so the changed size, from /aaaa to /bbbbbb, has
    // to give the change away.
    setModified(machineStore(), kAnHourAgo);
    EXPECT_EQ(pathValue(), QStringLiteral("/bbbbbb"));
    // These rewrites follow the reads at once and may share a time stamp, so each value differs in
    // length from the one before it.
    for (const char *value : {"/c", "/dd", "/c"}) {
        writeStore(machineStore(), QByteArray("[Vantiro]\n2.0\\Application\\Path=") + value + "\n");
        EXPECT_EQ(pathValue(), QString::fromLatin1(value));
    }
}

TEST(RegistryKeyTest, AStoreAnotherUserCouldHavePlantedIsNotRead)
{
    // Each case puts an unacceptable store at the user's path; needsRoot marks the one that gives
    // a file away.
    const struct {
        const char *what;
        std::function<void(const QString &)> plant;
        bool needsRoot;
    } cases[] = {
        {"a link to a store", [](const QString &store) {
             // The target itself is an ordinary store, so the link alone is the reason to refuse
             // it.
             const QString target = TestEnvironment::makeTempDir() + QStringLiteral("/planted.ini");
             writeStore(target, "[Vantiro]\n2.0\\Application\\Path=/planted\n");
             ASSERT_TRUE(QFile::link(target, store));
         }, false},
        {"a dangling link", [](const QString &store) {
             ASSERT_TRUE(QFile::link(TestEnvironment::makeTempDir() + QStringLiteral("/none.ini"), store));
         }, false},
        {"group-writable", [](const QString &store) {
             writeStore(store, "[Vantiro]\n2.0\\Application\\Path=/planted\n");
             ::chmod(QFile::encodeName(store).constData(), 0660);
         }, false},
        {"world-writable", [](const QString &store) {
             writeStore(store, "[Vantiro]\n2.0\\Application\\Path=/planted\n");
             ::chmod(QFile::encodeName(store).constData(), 0602);
         }, false},
        {"another user's", [](const QString &store) {
             writeStore(store, "[Vantiro]\n2.0\\Application\\Path=/planted\n");
             ASSERT_EQ(::chown(QFile::encodeName(store).constData(), 65534, 65534), 0);
         }, true},
    };
    writeStore(machineStore(), "[Vantiro]\n2.0\\Application\\Path=/machine\n");
    for (const auto &c : cases) {
        // Passing over this one case keeps the others running, which skipping the test would not.
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        QDir().mkpath(QFileInfo(userStore()).path());
        QFile::remove(userStore());
        // The same values, read from a store that may be used, first: having read them
        // before spares no check of the file that stands at the path now.
        writeStore(userStore(), "[Vantiro]\n2.0\\Application\\Path=/planted\n");
        // An old time stamp lets the parsed values be kept, which is the situation this case
        // needs.
        setModified(userStore(), kAnHourAgo);
        ASSERT_EQ(pathValue(), QStringLiteral("/planted")) << c.what;
        // The path must be free, or creating a link there would fail.
        QFile::remove(userStore());
        c.plant(userStore());
        const RefusalLog log;
        QString value;
        EXPECT_EQ(query(QStringLiteral("Path"), &value), RegistryKey::Status::Ok) << c.what;
        // A refused store counts as absent, so the read succeeds with the machine's value.
        EXPECT_EQ(value, QStringLiteral("/machine")) << c.what;
        ASSERT_FALSE(log.messages().isEmpty()) << c.what;
        EXPECT_TRUE(log.messages().first().contains(userStore())) << c.what << ": " << log.messages().first().toStdString();
        // Naming the per-user store rules out a write to the machine's store, which would succeed.
        // Any failing status will do.
        EXPECT_NE(RegistryKey::createMachineKey(kKey).setString(QStringLiteral("Path"), QStringLiteral("/x"),
                                                                RegistryKey::Store::PerUser),
                  RegistryKey::Status::Ok) << c.what << ": a refused store is not written either";
    }
}

// Whatever the umask, a user's store is the user's alone and the machine's is read by all.
TEST(RegistryKeyTest, StoresAreCreatedWithTheirOwnModes)
{
    // A umask of 0 removes no permission bits, so the modes below must be set by the code that
    // creates the stores.
    const FileModeProbe::Umask open(0);
    const RegistryKey key = RegistryKey::createMachineKey(kKey);
    ASSERT_EQ(key.setString(QStringLiteral("Path"), QStringLiteral("/opt/v")), RegistryKey::Status::Ok);
    // Without the last argument this write would go to the machine's store again.
    ASSERT_EQ(key.setString(QStringLiteral("Path"), QStringLiteral("/home/v"), RegistryKey::Store::PerUser),
              RegistryKey::Status::Ok);
    EXPECT_EQ(FileModeProbe::of(QFileInfo(machineStore()).path()), 0755u);
    EXPECT_EQ(FileModeProbe::of(machineStore()), 0644u);
    EXPECT_EQ(FileModeProbe::of(QFileInfo(userStore()).path()), 0700u);
    EXPECT_EQ(FileModeProbe::of(userStore()), 0600u);
}
