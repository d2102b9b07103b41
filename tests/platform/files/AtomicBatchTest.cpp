/*
 * Tests writing a group of files that take their places together. add() prepares a file beside its
 * target and returns an error text, empty on success; commit() then puts the prepared files in
 * place and returns the failures. The tests look at the targets before and after the commit, and
 * list the folder with hidden files included, since the prepared files have hidden names. They
 * also cover a batch that is dropped, a refused target, many threads and a prepared file that
 * disappears.
 */
#include "platform/files/AtomicBatch.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // The marker tells a missing file from an empty one, which would read as no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed on return, so the bytes are on hand for the next reader.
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
    // After add() the old target is untouched and the new one does not exist yet.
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
        // The scope ends the batch without a commit; its destructor has to remove the two prepared
        // files.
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
    // A symbolic link is refused as a target, so neither the link nor the file it points to is
    // replaced.
    EXPECT_FALSE(batch.add(link, "through the link").isEmpty());
    EXPECT_TRUE(batch.add(fine, "written").isEmpty());
    // The refusal was already returned by add(), so commit() does not report it again.
    EXPECT_TRUE(batch.commit().isEmpty());
    EXPECT_EQ(contents(aim), QByteArray("kept"));
    EXPECT_EQ(contents(fine), QByteArray("written"));
}

TEST(AtomicBatchTest, FilesAddedFromManyThreadsWhileOthersFlushAllTakeTheirPlaces)
{
    const QDir folder(TestEnvironment::makeTempDir());
    constexpr int kThreads = 6;
    constexpr int kFilesEach = 40;
    const auto name = [&](int thread, int file) {
        return folder.filePath(QStringLiteral("f%1-%2.txt").arg(thread).arg(file));
    };
    AtomicBatch batch;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run. What is
        // captured by reference outlives them, as they are joined below.
        writers.emplace_back([&, t] {
            for (int f = 0; f < kFilesEach; ++f)
                EXPECT_TRUE(batch.add(name(t, f), QByteArray::number(t * 1000 + f)).isEmpty());
        });
    }
    for (std::thread &writer : writers)
        writer.join();
    // With 240 files added, none may have reached its target, even if flushing has already begun.
    EXPECT_FALSE(QFile::exists(name(0, 0)));

    EXPECT_TRUE(batch.commit().isEmpty());
    // The contents differ for each file, thread 2 and file 7 giving 2007, so a mix-up between
    // threads would show.
    for (int t = 0; t < kThreads; ++t)
        for (int f = 0; f < kFilesEach; ++f)
            ASSERT_EQ(contents(name(t, f)), QByteArray::number(t * 1000 + f)) << t << " " << f;
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), kThreads * kFilesEach) << "nothing left beside";

    // The batch goes on after a commit: what is added next waits for the next one.
    EXPECT_TRUE(batch.add(name(0, 0), "again").isEmpty());
    // The first commit left "0" here, from 0 * 1000 + 0, and it stays until the second commit.
    EXPECT_EQ(contents(name(0, 0)), QByteArray("0"));
    EXPECT_TRUE(batch.commit().isEmpty());
    EXPECT_EQ(contents(name(0, 0)), QByteArray("again"));
}

TEST(AtomicBatchTest, AFileWhoseFlushFailsIsReportedAndItsTargetKept)
{
    const QDir folder(TestEnvironment::makeTempDir());
    const QString kept = folder.filePath(QStringLiteral("kept.txt"));
    const QString fine = folder.filePath(QStringLiteral("fine.txt"));
    writeFile(kept, "before");
    AtomicBatch batch;
    // add() succeeds here, so the failure can come to light only later, at the commit.
    EXPECT_TRUE(batch.add(kept, "after").isEmpty());
    // The new file vanishes before it is flushed or put in place.
    for (const QString &hidden : folder.entryList({QStringLiteral(".kept.txt.*")}, QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::remove(folder.filePath(hidden)));
    EXPECT_TRUE(batch.add(fine, "written").isEmpty());
    const QList<AtomicBatch::Failure> failures = batch.commit();
    // One lost file gives one failure, whether the flush or the move into place meets it first,
    // and it does not stop the other file from being written.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().path, kept);
    EXPECT_FALSE(failures.first().reason.isEmpty());
    EXPECT_EQ(contents(kept), QByteArray("before"));
    EXPECT_EQ(contents(fine), QByteArray("written"));
}
