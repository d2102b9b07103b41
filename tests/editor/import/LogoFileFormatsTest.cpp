// Logo files by extension: grid -> file -> grid is the identity for every format and kind, and
// the choice of format by extension refuses what a format cannot hold.

#include "editor/import/LogoFileFormats.h"
#include "bitmap/formats/OtaBitmapFormat.h"

#include "bitmap/HexString.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Format = LogoFileFormats::Format;

// Every cell differs from its neighbours in some way, the corners are on and the last
// column and row hold both values, so a shifted, mirrored or cut image shows.
PixelGrid patterned(ImageKind kind)
{
    PixelGrid grid(kind);
    // A cell is on where (7r + 3c) % 5 is 0, which comes down to c and r leaving the same
    // remainder by 5: row 0 is on at columns 0, 5, 10, row 1 at 1, 6, 11. The pattern therefore
    // moves one column per row. The corners are forced on, since the formula alone would leave
    // some of them off.
    for (int r = 0; r < grid.height(); ++r) {
        for (int c = 0; c < grid.width(); ++c) {
            const bool corner = (r == 0 || r == grid.height() - 1) && (c == 0 || c == grid.width() - 1);
            grid.set(r, c, corner || (r * 7 + c * 3) % 5 == 0 ? PixelGrid::On : PixelGrid::OffColour);
        }
    }
    return grid;
}

// The folder exists on return but the file does not, so a caller can write it, make a directory of
// that name, or check that it stays missing.
QString pathFor(const QString &name)
{
    return TestEnvironment::makeTempDir(QStringLiteral("formats")) + QLatin1Char('/') + name;
}

// ASSERT_TRUE returns from the function it stands in, so this helper has to return void, and a
// failed open ends only the helper, not the calling test. The bytes reach the disk when file is
// closed by its destructor.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(LogoFileFormatsTest, EveryFormatAndKindRoundTripsUnchanged)
{
    const NetworkCode network{QStringLiteral("234"), QStringLiteral("15")};
    for (const ImageKind kind : {ImageKind::Logo, ImageKind::Picture}) {
        // The upper-case .PNG checks that the extension is matched without regard to case.
        for (const QString extension : {".vtl", ".vtp", ".otb", ".nol", ".ngg", ".nlm", ".bmp", ".wbmp", ".PNG"}) {
            // These two formats hold one kind each, so their other kind is left out here; writing
            // it is expected to fail in the refusal test below.
            if ((extension == QLatin1String(".vtl") && kind != ImageKind::Logo) ||
                (extension == QLatin1String(".vtp") && kind != ImageKind::Picture))
                continue;
            SCOPED_TRACE(extension.toStdString() + (kind == ImageKind::Logo ? " logo" : " picture"));
            const PixelGrid grid = patterned(kind);
            const QString path = pathFor(QStringLiteral("image") + extension);
            // An empty string means success. The network is handed to every format, also to those
            // that have no place for it.
            ASSERT_EQ(LogoFileFormats::writeFile(path, grid, network), QString());
            const FormatResult read = LogoFileFormats::readFile(path);
            ASSERT_TRUE(read.ok()) << read.message().toStdString();
            EXPECT_EQ(read.value().kind(), kind);
            EXPECT_EQ(read.value().grid, grid);
            // Only .nol brings the network back. For the others the reader must return no network
            // rather than an empty or made-up one.
            const bool carriesNetwork = extension == QLatin1String(".nol");
            EXPECT_EQ(read.value().network, carriesNetwork ? std::optional<NetworkCode>(network) : std::nullopt);
        }
    }
}

TEST(LogoFileFormatsTest, AFullDiskIsReportedAndLeavesTheOldFile)
{
    const QByteArray old(3000, 'o');
    for (const FullDisk::Kind disk : FullDisk::kinds()) {
        for (const QString name : {"old.vtl", "old.png", "old.nol"}) {
            SCOPED_TRACE(std::string(FullDisk::name(disk)) + ", " + name.toStdString());
            // The first callback puts the old file in place and the second writes a logo over it
            // under the same name. Both build the path from the folder they are given, so the test
            // never chooses the disk itself.
            const FullDisk::Outcome outcome = FullDisk::run(
                disk, [&](const QString &folder) { writeRaw(folder + QLatin1Char('/') + name, old); },
                [&](const QString &folder) {
                    return LogoFileFormats::writeFile(folder + QLatin1Char('/') + name, patterned(ImageKind::Logo),
                                                      NetworkCode{QStringLiteral("234"), QStringLiteral("15")});
                });
            EXPECT_FALSE(outcome.error.isEmpty());
            // The whole list of names is compared, so a temporary file left behind by the failed
            // write fails the test too.
            EXPECT_EQ(outcome.files.keys(), QStringList{name});
            EXPECT_TRUE(outcome.files.value(name) == old) << "the old file changed";
        }
    }
}

TEST(LogoFileFormatsTest, OverTheAirBitmapIsTheHexString)
{
    for (const ImageKind kind : {ImageKind::Logo, ImageKind::Picture}) {
        const PixelGrid grid = patterned(kind);
        // fromHex turns two digits into one byte and skips characters that are not hex digits, so
        // this compares the bytes and not the layout of the text.
        EXPECT_EQ(OtaBitmapFormat::write(grid), QByteArray::fromHex(HexString::fromGrid(grid).toLatin1()));
    }
}

TEST(LogoFileFormatsTest, WritesAFormatCannotHoldAreRefusedAndWriteNothing)
{
    struct Case {
        const char *name;
        QString file;
        PixelGrid grid;
        std::optional<NetworkCode> network;
        const char *reason;
    };
    // The reason is a fragment looked for in the error text. A missing network and an MNC of four
    // digits share one reason, while 026 has its own because the digits are valid but would not
    // survive as a number.
    const Case cases[] = {
        {"operator logo without a network", QStringLiteral("a.nol"), patterned(ImageKind::Logo), std::nullopt, "network code"},
        {"operator logo with MNC 1000", QStringLiteral("a.nol"), patterned(ImageKind::Logo),
         NetworkCode{QStringLiteral("234"), QStringLiteral("1000")}, "network code"},
        // A number cannot keep the leading zero: the file would say 310 26, another network.
        {"operator logo with an MNC of 3 digits", QStringLiteral("a.nol"), patterned(ImageKind::Logo),
         NetworkCode{QStringLiteral("310"), QStringLiteral("026")}, "network 310 026 cannot get an operator logo"},
        {"picture as a logo file", QStringLiteral("a.vtl"), patterned(ImageKind::Picture), std::nullopt, "not a picture"},
        {"logo as a picture file", QStringLiteral("a.vtp"), patterned(ImageKind::Logo), std::nullopt, "not a logo"},
        {"unknown extension", QStringLiteral("a.gif"), patterned(ImageKind::Logo), std::nullopt, "extension"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = pathFor(test.file);
        const QString error = LogoFileFormats::writeFile(path, test.grid, test.network);
        EXPECT_TRUE(error.contains(QLatin1StringView(test.reason))) << error.toStdString();
        // The refusal has to come before the file is created; an empty file left at the path would
        // fail here.
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(LogoFileFormatsTest, FilesThatCannotBeReadAreRefusedWithTheReason)
{
    const QString oversized = pathFor(QStringLiteral("huge.otb"));
    // One byte above the limit is the smallest size that must be refused as oversized.
    writeRaw(oversized, QByteArray(LogoFileFormats::kMaximumFileSize + 1, '\0'));
    const QString shortLogo = pathFor(QStringLiteral("short.vtl"));
    // One byte short of the 1040 that a .vtl file must have, so a check for a minimum near that
    // size would not be enough.
    writeRaw(shortLogo, QByteArray(1039, '0'));
    const QString logoAsPicture = pathFor(QStringLiteral("logo.vtp"));
    // 1040 bytes is the right size for .vtl but not for .vtp, which shows that the extension
    // decides which size is expected.
    writeRaw(logoAsPicture, QByteArray(1040, '0'));
    const QString unknown = pathFor(QStringLiteral("logo.txt"));
    writeRaw(unknown, QByteArray(1040, '0'));
    const QString directory = pathFor(QStringLiteral("folder.nol"));
    // The directory has a supported extension, so it gets past the choice of format and must be
    // refused for not being a file.
    ASSERT_TRUE(QDir().mkpath(directory));

    const std::pair<QString, const char *> cases[] = {
        {oversized, "oversized"},
        {shortLogo, "exactly 1040 bytes"},
        {logoAsPicture, "exactly 2048 bytes"},
        {unknown, "extension"},
        {pathFor(QStringLiteral("missing.bmp")), "no such file"},
        {directory, "not a regular file"},
    };
    for (const auto &[path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        const FormatResult result = LogoFileFormats::readFile(path);
        // This stops the test at the first file that is wrongly accepted, before its message is
        // asked for.
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.message().contains(QLatin1StringView(reason))) << result.message().toStdString();
    }
}
