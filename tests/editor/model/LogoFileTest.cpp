/*
 * Saves and loads logo and picture files in a temporary directory and checks the bytes, the status
 * and the report shown to the user. A file is a 32-character header followed by one character per
 * cell, row by row: 1040 bytes for a logo and 2048 for a picture. Loading judges a file by its
 * length for the kind of grid passed in, not by its header. Whatever goes wrong, the caller's grid
 * or the existing file must stay as it was.
 */
#include "editor/model/LogoFile.h"

#include "bitmap/BitString.h"
#include "bitmap/PixelGrid.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include "tests/editor/model/GridPrinter.h"
#include "tests/support/UnprivilegedRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kInvalidLength = QStringLiteral("The image file specified is not a valid windows image file");

// A file that cannot be opened gives an empty array, so the comparison in the calling test fails
// with a readable message.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT macros return from the function they stand in, so this helper has to be void. A
// failure ends the helper but not the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A grid with a recognisable pattern that survives the round trip.
PixelGrid pattern(ImageKind kind)
{
    PixelGrid grid(kind);
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col) {
            // As 7 leaves remainder 1 when divided by 3, each row shifts the pattern by one
            // column: row 0 is on at 0, 3, 6 and row 1 at 2, 5, 8. Shifted or swapped rows would
            // therefore show. Other even columns become white, which mixes two kinds of off cell.
            if ((row * 7 + col) % 3 == 0)
                grid.set(row, col, PixelGrid::On);
            else if (col % 2 == 0)
                grid.set(row, col, PixelGrid::White);
        }
    }
    return grid;
}

} // namespace

TEST(LogoFileTest, SavingAnAllOffLogoWritesHeaderAndZeros)
{
    const QString dir = TestEnvironment::makeTempDir();
    const LogoFile::SaveResult result = LogoFile::save(dir + QStringLiteral("/x.vtl"), PixelGrid(ImageKind::Logo));
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_TRUE(result.report.isEmpty());
    EXPECT_EQ(result.path, dir + QStringLiteral("/x.vtl"));
    // 32 header characters and 14 * 72 = 1008 zeros make 1040 bytes, with no line end after them.
    EXPECT_EQ(readAll(result.path), QByteArray("00000000010010000000111000000001") + QByteArray(1008, '0'));
}

TEST(LogoFileTest, SavingWritesExactlyThePathGiven)
{
    const QString dir = TestEnvironment::makeTempDir();
    // The names differ in case and one has no extension, yet each must be used as given, with
    // nothing added or changed.
    for (const char *name : {"A.VTL", "b", "c.vtl"}) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(name);
        const LogoFile::SaveResult picture = LogoFile::save(path, PixelGrid(ImageKind::Picture));
        EXPECT_EQ(picture.path, path);
        EXPECT_EQ(readAll(path).size(), 2048) << name;
    }
    // Exactly three files also means that saving leaves no helper file behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 3);
}

TEST(LogoFileTest, SaveThenLoadGivesBackTheGrid)
{
    for (const ImageKind kind : {ImageKind::Logo, ImageKind::Picture}) {
        const QString dir = TestEnvironment::makeTempDir();
        const PixelGrid saved = pattern(kind);
        const LogoFile::SaveResult written = LogoFile::save(dir + QStringLiteral("/image"), saved);
        ASSERT_TRUE(written.written);

        // The grid must have the kind of the file, because its kind decides which length is
        // accepted.
        PixelGrid loaded(kind);
        const LogoFile::LoadResult result = LogoFile::load(written.path, loaded);
        ASSERT_TRUE(result.loaded()) << result.error.toStdString();
        EXPECT_EQ(result.strayBytes, 0);
        EXPECT_TRUE(result.report.isEmpty());
        EXPECT_EQ(result.statusText, kind == ImageKind::Logo ? QStringLiteral("Logo Loaded from file")
                                                             : QStringLiteral("Picture Loaded from file"));
        // The file stores only on or off, so white cells come back as OffColour. The saved grid
        // has to be normalised before the two can be equal.
        PixelGrid expected = saved;
        expected.normalise();
        EXPECT_EQ(loaded, expected);
    }
}

TEST(LogoFileTest, BadFilesLeaveTheGridAsItWas)
{
    const QString dir = TestEnvironment::makeTempDir();
    const QString fifo = dir + QStringLiteral("/fifo.vtl");
    // Opening a pipe for reading normally waits for a writer, and there is none here. The load has
    // to report it as unreadable instead of hanging.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(dir).mkdir(QStringLiteral("folder.vtl"));
    const QByteArray header = BitString::header(ImageKind::Logo).toLatin1();

    // A logo needs exactly 1040 bytes. The cases try 1039, 1041, 0 and the 2048 of a picture, then
    // three paths that give no regular file to read.
    const struct {
        const char *name;
        QByteArray content; // not written for the names made above or missing
        bool write;
        LogoFile::LoadStatus status;
    } cases[] = {
        {"short.vtl", header + QByteArray(1007, '1'), true, LogoFile::LoadStatus::WrongLength},
        {"long.vtl", header + QByteArray(1009, '1'), true, LogoFile::LoadStatus::WrongLength},
        {"empty.vtl", QByteArray(), true, LogoFile::LoadStatus::WrongLength},
        {"picture.vtp", QByteArray(2048, '1'), true, LogoFile::LoadStatus::WrongLength},
        {"missing.vtl", {}, false, LogoFile::LoadStatus::Unreadable},
        {"folder.vtl", {}, false, LogoFile::LoadStatus::Unreadable},
        {"fifo.vtl", {}, false, LogoFile::LoadStatus::Unreadable},
    };
    for (const auto &c : cases) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(c.name);
        if (c.write)
            writeFile(path, c.content);
        // The grid starts with the pattern rather than blank, so even a partly applied load would
        // show up.
        PixelGrid grid = pattern(ImageKind::Logo);
        const LogoFile::LoadResult result = LogoFile::load(path, grid);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(grid, pattern(ImageKind::Logo)) << c.name;
        EXPECT_EQ(result.report.heading, QStringLiteral("Read Image Error")) << c.name;
        EXPECT_EQ(result.report.tone, FileReport::Tone::Error) << c.name;
        if (c.status == LogoFile::LoadStatus::WrongLength)
            EXPECT_EQ(result.report.message, kInvalidLength) << c.name;
        else
            EXPECT_FALSE(result.report.message.isEmpty()) << c.name;
        EXPECT_TRUE(result.statusText.isEmpty()) << c.name;
    }
}

TEST(LogoFileTest, AnUnreadableFileIsReported)
{
    // Mode 0 does not stop root from reading a file, so the result depends on the user running the
    // test. When the helper answers true, this run ends here.
    if (UnprivilegedRun::elsewhere())
        return;
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/locked.vtl");
    // The length is right for a logo, which leaves the permissions as the only reason to fail.
    writeFile(path, QByteArray(1040, '0'));
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0), 0);
    PixelGrid grid(ImageKind::Logo);
    EXPECT_EQ(LogoFile::load(path, grid).status, LogoFile::LoadStatus::Unreadable);
}

TEST(LogoFileTest, HeaderIsSkippedAndEveryByteButZeroIsOn)
{
    const QString dir = TestEnvironment::makeTempDir();
    const QString path = dir + QStringLiteral("/twos.vtp");
    // The header of x characters is accepted, so its content is not checked. All 2016 cells, 28
    // rows of 72, hold a character other than 0 or 1: they count as on and also as stray.
    writeFile(path, QByteArray(32, 'x') + QByteArray(2016, '2'));
    PixelGrid picture(ImageKind::Picture);
    const LogoFile::LoadResult result = LogoFile::load(path, picture);
    ASSERT_TRUE(result.loaded());
    EXPECT_EQ(result.strayBytes, 2016);
    PixelGrid allOn(ImageKind::Picture);
    allOn.fill(PixelGrid::On);
    EXPECT_EQ(picture, allOn);

    QByteArray mixed = BitString::header(ImageKind::Logo).toLatin1() + QByteArray(1008, '0');
    // Cell (row, col) sits at byte 32 + row * 72 + col, so byte 32 is (0, 0), 33 is (0, 1) and
    // 1039 is (13, 71). The null byte and the space are stray but on, while the 1 is regular,
    // which gives 2 stray bytes.
    mixed[32] = '\0';
    mixed[33] = '1';
    mixed[1039] = ' ';
    const QString mixedPath = dir + QStringLiteral("/mixed.vtl");
    writeFile(mixedPath, mixed);
    PixelGrid logo(ImageKind::Logo);
    const LogoFile::LoadResult mixedResult = LogoFile::load(mixedPath, logo);
    EXPECT_EQ(mixedResult.strayBytes, 2);
    EXPECT_TRUE(logo.isOn(0, 0));
    EXPECT_TRUE(logo.isOn(0, 1));
    EXPECT_TRUE(logo.isOn(13, 71));
    EXPECT_EQ(logo.at(0, 2), PixelGrid::OffColour);
}

TEST(LogoFileTest, AFailedSaveIsReportedAndKeepsWhatWasThere)
{
    const QString dir = TestEnvironment::makeTempDir();
    // A directory stands where the file should go, and a path runs below a regular file.
    QDir(dir).mkdir(QStringLiteral("taken.vtl"));
    writeFile(dir + QStringLiteral("/plain"), "keep");
    for (const QString &chosen : {dir + QStringLiteral("/taken.vtl"), dir + QStringLiteral("/plain/x.vtl")}) {
        const LogoFile::SaveResult result = LogoFile::save(chosen, PixelGrid(ImageKind::Logo));
        EXPECT_FALSE(result.written) << chosen.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << chosen.toStdString();
        EXPECT_EQ(result.report.heading, QStringLiteral("Write Image Error"));
        EXPECT_EQ(result.report.tone, FileReport::Tone::Error);
        EXPECT_FALSE(result.report.message.isEmpty());
    }
    // A failed save must neither replace the directory nor touch the file that blocked the path.
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/taken.vtl")).isDir());
    EXPECT_EQ(readAll(dir + QStringLiteral("/plain")), QByteArray("keep"));
}
