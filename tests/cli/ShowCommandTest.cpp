// vantiro show: a logo file of any format drawn in the terminal.

#include "tests/cli/CliFixtures.h"
#include "tests/cli/VantiroProgram.h"

#include <gtest/gtest.h>

namespace {

using namespace CliFixtures;

// The operator logo file of the pattern, laid out by hand: "NOL" and its version, the
// country and network codes as little-endian numbers, the flags, width, height, the image
// size, the marker and then one character '0' or '1' per cell.
QByteArray operatorLogoBytes(int mcc, int mnc)
{
    QByteArray bytes("NOL");
    // Written as hex because these fields hold zero bytes, and a plain C string literal would be
    // cut off at the first of them.
    bytes += QByteArray::fromHex("003000");
    // Low byte first: country 234 goes in as EA 00 and network 15 as 0F 00.
    bytes += char(mcc & 0xFF);
    bytes += char(mcc >> 8);
    bytes += char(mnc & 0xFF);
    bytes += char(mnc >> 8);
    // In here 4800 is the width 72 and 0e00 the height 14, both low byte first.
    bytes += QByteArray::fromHex("0a0048000e00010001");
    bytes += QByteArray::fromHex("0000");
    // The bytes stop before the first of the 72 x 14 cells, so the cut.nol case below gets a
    // complete header with no picture behind it.
    return bytes;
}

} // namespace

TEST(ShowCommandTest, DrawsEveryCellUnderTheKind)
{
    const QString folder = TestEnvironment::makeTempDir();
    const struct {
        ImageKind kind;
        const char *heading;
    } cases[] = {
        {ImageKind::Logo, "Operator logo, 72 x 14\n"},
        {ImageKind::Picture, "Picture message, 72 x 28\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading);
        const VantiroRun run = VantiroProgram::run({QStringLiteral("show"), patternFile(folder, c.kind)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The whole output is compared, so an extra line, such as a network code for a file that
        // carries none, fails the test.
        EXPECT_EQ(run.out.toStdString(), c.heading + cells(patternGrid(c.kind)).toStdString());
    }
}

TEST(ShowCommandTest, NamesTheNetworkOfAFileThatCarriesOne)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QString nol = folder + QStringLiteral("/logo.nol");
    // The codes get into the file through convert, so this test needs both commands to agree on
    // where they are kept.
    const VantiroRun converted = VantiroProgram::run({QStringLiteral("convert"), patternFile(folder, ImageKind::Logo),
                                                      QStringLiteral("-o"), nol, QStringLiteral("--country"),
                                                      QStringLiteral("234"), QStringLiteral("--network"), QStringLiteral("15")});
    ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    const VantiroRun run = VantiroProgram::run({QStringLiteral("show"), nol});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Operator logo, 72 x 14\nNetwork code: MCC 234, MNC 15\n")))
        << run.out.toStdString();
    // Together with the check above, this pins the heading and network line at the start and the
    // drawing at the end.
    EXPECT_TRUE(run.out.endsWith(cells(patternGrid(ImageKind::Logo)))) << run.out.toStdString();
}

TEST(ShowCommandTest, UnreadableFilesAreRefusedInOneLine)
{
    const QString folder = TestEnvironment::makeTempDir();
    const struct {
        QStringList arguments;
        // A fragment that the error line must contain, in most cases the name of the refused file.
        const char *reason;
    } cases[] = {
        {{}, "give one file"},
        {{folder + QStringLiteral("/missing.vtl")}, "missing.vtl"},
        {{writeBytes(folder, QStringLiteral("short.vtl"), QByteArray(40, '1'))}, "short.vtl"},
        {{writeBytes(folder, QStringLiteral("cut.nol"), operatorLogoBytes(234, 15))}, "cut.nol"},
        {{writeBytes(folder, QStringLiteral("notes.txt"), QByteArray("x"))}, "notes.txt"},
        // What the decoder library says joins the line.
        {{writeBytes(folder, QStringLiteral("cut.png"), truncatedPng(QSize(16, 8)))}, "libpng error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        // With the empty argument list of the first case, this runs show with no file at all.
        const VantiroRun run = VantiroProgram::run(QStringList{QStringLiteral("show")} + c.arguments);
        // Exactly 1 means the program refused by itself; a crash or a timeout would give -1.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errLines().size(), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << run.err.toStdString();
        // A refused file must leave standard output empty, without a heading or a partly drawn
        // grid.
        EXPECT_TRUE(run.out.isEmpty());
    }
}
