/*
 * Tests replacing or creating a single file in one step, on a full disk and with regard to its
 * permissions. The first test runs the write on each kind of full disk, with and without an
 * earlier file, and compares what is left in the folder. The second compares mode and inode before
 * and after a successful write.
 */
#include "platform/files/AtomicFile.h"

#include "tests/support/FullDisk.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

struct stat statOf(const QString &path)
{
    // lstat() describes the path itself and does not follow a link.
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

} // namespace

TEST(AtomicFileTest, AFullDiskLeavesWhatWasThereAndNothingElse)
{
    const QByteArray old(5000, 'o');
    for (const FullDisk::Kind disk : FullDisk::kinds()) {
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(std::string(FullDisk::name(disk)) + (existed ? ", replacing" : ", creating"));
            // The first function prepares the folder and the second does the write under test; the
            // outcome holds the error text and the files left afterwards.
            const FullDisk::Outcome outcome = FullDisk::run(
                disk,
                [&](const QString &folder) {
                    if (existed)
                        writePlain(folder + QStringLiteral("/file"), old);
                },
                [](const QString &folder) { return AtomicFile::write(folder + QStringLiteral("/file"), QByteArray(9000, 'n')); });
            EXPECT_TRUE(outcome.error == QStringLiteral("File too large")
                        || outcome.error == QStringLiteral("No space left on device"))
                << outcome.error.toStdString();
            // A leftover temporary file would appear as a second name here, or as the only one
            // when nothing existed before.
            EXPECT_EQ(outcome.files.keys(), existed ? QStringList{"file"} : QStringList());
            EXPECT_TRUE(outcome.files.value(QStringLiteral("file")) == (existed ? old : QByteArray()));
        }
    }
}

TEST(AtomicFileTest, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QString kept = folder + QStringLiteral("/kept");
    writePlain(kept, "old");
    // 0604 cannot come from the umask set below, which would take the read right from others, so
    // finding it again shows that it was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0604), 0);
    const ino_t oldInode = statOf(kept).st_ino;
    // The umask belongs to the whole process, so the old value is kept and put back right after
    // the writes.
    const mode_t umask = ::umask(027);
    const QString created = folder + QStringLiteral("/created");
    EXPECT_EQ(AtomicFile::write(kept, "new"), QString());
    EXPECT_EQ(AtomicFile::write(created, "new"), QString());
    ::umask(umask);

    EXPECT_EQ(statOf(kept).st_mode & 07777, 0604u);
    EXPECT_NE(statOf(kept).st_ino, oldInode) << "replaced by a rename, not rewritten in place";
    // 0666 without the bits of 027 leaves 0640.
    EXPECT_EQ(statOf(created).st_mode & 07777, 0640u);
    for (const QString &path : {kept, created}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("new"));
    }
}
