#include "platform/files/AtomicBatch.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(AtomicBatchTest, FilesTakeTheirPlacesOnlyAtTheCommit)
{
    const QDir folder(TestEnvironment::makeTempDir());
    const QString old = folder.filePath(QStringLiteral("old.txt"));
    const QString fresh = folder.filePath(QStringLiteral("new.txt"));
    writeFile(old, "before");
    AtomicBatch batch;
    EXPECT_TRUE(batch.add(old, "after").isEmpty());
    EXPECT_TRUE(batch.add(fresh, "new").isEmpty());
    EXPECT_EQ(contents(old), QByteArray("before"));
    EXPECT_FALSE(QFile::exists(fresh));

    EXPECT_TRUE(batch.commit().isEmpty());
    EXPECT_EQ(contents(old), QByteArray("after"));
    EXPECT_EQ(contents(fresh), QByteArray("new"));
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing left beside the targets";
}

TEST(AtomicBatchTest, ABatchNeverCommittedChangesNothingAndLeavesNothing)
{
    const QDir folder(TestEnvironment::makeTempDir());
    const QString old = folder.filePath(QStringLiteral("old.txt"));
    writeFile(old, "before");
    {
        AtomicBatch batch;
        EXPECT_TRUE(batch.add(old, "after").isEmpty());
        EXPECT_TRUE(batch.add(folder.filePath(QStringLiteral("new.txt")), "new").isEmpty());
    }
    EXPECT_EQ(contents(old), QByteArray("before"));
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.txt")});
}

TEST(AtomicBatchTest, ARefusedTargetIsReportedAtOnceAndTheOthersAreWritten)
{
    const QDir folder(TestEnvironment::makeTempDir());
    const QString link = folder.filePath(QStringLiteral("link.txt"));
    const QString aim = folder.filePath(QStringLiteral("aim.txt"));
    writeFile(aim, "kept");
    ASSERT_TRUE(QFile::link(aim, link));
    const QString fine = folder.filePath(QStringLiteral("fine.txt"));
    AtomicBatch batch;
    EXPECT_FALSE(batch.add(link, "through the link").isEmpty());
    EXPECT_TRUE(batch.add(fine, "written").isEmpty());
    EXPECT_TRUE(batch.commit().isEmpty());
    EXPECT_EQ(contents(aim), QByteArray("kept"));
    EXPECT_EQ(contents(fine), QByteArray("written"));
}
