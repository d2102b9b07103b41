// vantiro convert as a script runs it: pictures and logo files in, files of every format out.

#include "editor/import/DrawingRaster.h"
#include "editor/import/ImageConverter.h"
#include "editor/import/LogoFileFormats.h"
#include "tests/cli/CliFixtures.h"
#include "tests/cli/VantiroProgram.h"
#include "tests/editor/import/PictureFixtures.h"
#include "tests/support/FullDisk.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QFile>

#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using namespace CliFixtures;

// The tests here run the convert command on files they make in temporary folders and judge it by
// exit code, error lines and what lies on disk afterwards. Expected results come from the
// fixture's known pattern, from the editor's own converter, or from a second run that reaches the
// same result another way. Grids are read back through LogoFileFormats and compared as text, so a
// mismatch prints as a picture. A file that cannot be read fails the test here but still gives a
// default grid, so callers can go on.
PixelGrid readGrid(const QString &path)
{
    const FormatResult read = LogoFileFormats::readFile(path);
    EXPECT_TRUE(read.ok()) << path.toStdString() << ": " << read.message().toStdString();
    return read.ok() ? read.value().grid : PixelGrid();
}

VantiroRun convert(const QStringList &arguments)
{
    // Callers that need more than arguments, as the full disk test does, call VantiroProgram::run
    // themselves.
    return VantiroProgram::run(QStringList{QStringLiteral("convert")} + arguments);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file gives the same empty result as an empty one, so two missing files would
    // compare equal. Tests that compare two outputs therefore first check that there is something
    // in them.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray native(const QString &path)
{
    // The system calls below take the name as bytes. The returned array is a temporary that lives
    // until the end of the full expression, so constData() may be used within the call but not
    // kept.
    return QFile::encodeName(path);
}

// An 8 x 8 grey TIFF, uncompressed in one strip, with a private tag libtiff warns about;
// cut short, its pixels are missing.
QByteArray tiffWithUnknownTag(bool complete)
{
    // One byte for each of the 8 x 8 pixels, which is the 64 given as the strip's length below.
    const QByteArray pixels(64, '\xff');
    // Directory entries in ascending tag order, as TIFF requires. The strip's offset is the sum of
    // what precedes the pixels: 8 bytes of header, 2 for the entry count, ten entries of 12 and 4
    // for the next directory, so 134. Adding an entry means changing the 10 in that sum.
    const struct { quint16 tag, type; quint32 value; } entries[] = {
        {256, 3, 8}, {257, 3, 8}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1}, {273, 4, 8 + 2 + 10 * 12 + 4},
        {277, 3, 1}, {278, 3, 8}, {279, 4, 64}, {65000, 3, 7},
    };
    // The length is given because the header contains zero bytes, at which a plain C string would
    // end. It announces little-endian numbers and a first directory at offset 8, directly behind
    // it.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    // Appends the low byte first, as the header promises: 65000 is 0xFDE8 and becomes E8 FD in two
    // bytes.
    const auto le = [&tiff](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            tiff.append(char((value >> (8 * i)) & 0xFF));
    };
    le(std::size(entries), 2);
    for (const auto &e : entries) {
        le(e.tag, 2);
        le(e.type, 2);
        // Each entry holds a single value, so it fits into the entry itself. A short one may be
        // written as four bytes too, because in little-endian order its two bytes come first.
        le(1, 4);
        le(e.value, 4);
    }
    // A next directory at offset zero means that there is none.
    le(0, 4);
    // In the cut form the strip's offset of 134 is exactly the end of the file, so the directory
    // can be read while all the pixels are missing.
    return tiff + (complete ? pixels : QByteArray());
}

// A photo of size whose colours change from pixel to pixel, as a camera's do.
QImage patternedPhoto(QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (x * y) % 256, (y * 3) % 256));
    return photo;
}

// The bytes of image saved as a JPEG.
QByteArray jpegOf(const QImage &image)
{
    // Stays empty if the image cannot be encoded, which callers can check for before they rely on
    // the bytes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

} // namespace

// The expected grid is made in the test by the same converter the editor uses, so the command has
// to agree with it cell by cell.
TEST(ConvertCommandTest, PictureBecomesWhatOpenImageGives)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QImage photo = patternedPhoto(QSize(300, 200));
    const QString picture = QDir(folder).filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(photo.save(picture));

    DrawingRaster raster;
    ImageConverter converter(raster);
    // A logo, because the command is given no kind and writes to a .vtl file.
    PixelGrid expected(ImageKind::Logo);
    ASSERT_TRUE(converter.openImage(picture, expected).ok());

    const QString out = QDir(folder).filePath(QStringLiteral("photo.vtl"));
    const VantiroRun run = convert({picture, QStringLiteral("-o"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Two blank grids would be equal as well, so the expected one must have cells that are on.
    EXPECT_TRUE(expected.anyOn());
    EXPECT_EQ(cells(readGrid(out)).toStdString(), cells(expected).toStdString());
}

// A photo is converted without the conversion module when named as one (see
// GatewayCommandsTest); the same bytes under a name no photo has go through the module, and
// both must write the same file.
TEST(ConvertCommandTest, APhotoGivesTheSameFileWithOrWithoutTheConversionModule)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QImage photo = patternedPhoto(QSize(300, 200));
    const QByteArray jpeg = jpegOf(photo);
    ASSERT_FALSE(jpeg.isEmpty());
    // A smaller JPEG with a grey channel only, so that colour photos are not the only ones
    // compared.
    const QByteArray grey = jpegOf(photo.convertToFormat(QImage::Format_Grayscale8).scaled(120, 90));
    // The cases cover both kinds, options that act on the finished grid, an output extension in
    // capitals, and a photo cut to two thirds, which is accepted only because its option says so.
    const struct { QByteArray bytes; QStringList options; QString extension; } cases[] = {
        {jpeg, {}, QStringLiteral(".vtl")},
        {jpeg, {QStringLiteral("--kind"), QStringLiteral("picture")}, QStringLiteral(".vtp")},
        {jpeg, {QStringLiteral("--kind=logo"), QStringLiteral("--move"), QStringLiteral("left,down"), QStringLiteral("--invert")},
         QStringLiteral(".VTL")},
        {jpeg.left(jpeg.size() * 2 / 3), {QStringLiteral("--accept-truncated"), QStringLiteral("--kind"), QStringLiteral("picture")},
         QStringLiteral(".vtp")},
        {grey, {}, QStringLiteral(".vtl")},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString tag = QString::number(n++);
        const QString viaPhoto = folder + QStringLiteral("/photo") + tag + c.extension;
        const QString viaModule = folder + QStringLiteral("/module") + tag + c.extension;
        // Both runs get the same bytes and differ only in the names: the first case reads p0.JPG
        // for one and p0.data for the other. The capitals also check that the photo's extension is
        // recognised in either case.
        const QStringList photoRun = QStringList{writeBytes(folder, QStringLiteral("p%1.JPG").arg(tag), c.bytes),
                                                 QStringLiteral("-o"), viaPhoto} + c.options;
        const QStringList moduleRun = QStringList{writeBytes(folder, QStringLiteral("p%1.data").arg(tag), c.bytes),
                                                  QStringLiteral("-o"), viaModule} + c.options;
        for (const QStringList &arguments : {photoRun, moduleRun}) {
            const VantiroRun run = convert(arguments);
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << " " << arguments.join(' ').toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
        // Without this, two outputs that are both missing would pass the comparison that follows.
        EXPECT_FALSE(readBytes(viaPhoto).isEmpty()) << tag.toStdString();
        EXPECT_EQ(readBytes(viaPhoto), readBytes(viaModule)) << tag.toStdString();
    }
}

// Photos into a folder are converted without the conversion module too, unless one of them
// needs it: then the module converts the whole batch, reports what fails and writes the rest.
// Either way the folder must hold what the module alone writes from the same bytes under
// names no photo has.
TEST(ConvertCommandTest, PhotosIntoAFolderGiveTheSameFilesWithOrWithoutTheConversionModule)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QList<QByteArray> photos = {jpegOf(patternedPhoto(QSize(300, 200))), jpegOf(patternedPhoto(QSize(64, 48))),
                                      jpegOf(patternedPhoto(QSize(500, 120)))};
    // Two thirds of a good photo: enough to start decoding, but ending before the picture does.
    const QByteArray cut = photos.first().left(photos.first().size() * 2 / 3);
    const struct {
        QList<QByteArray> inputs;
        QStringList options;
        // The number of failing inputs as well, since no case has more than one. The checks of the
        // error lines rely on that.
        int exitCode;
    } cases[] = {
        {photos, {}, 0},
        {photos, {QStringLiteral("--kind"), QStringLiteral("picture")}, 0},
        {photos, {QStringLiteral("--move"), QStringLiteral("up,right"), QStringLiteral("--invert"), QStringLiteral("--format"),
                  QStringLiteral(".vtl")}, 0},
        {QList<QByteArray>(photos) << cut, {}, 1},
        {QList<QByteArray>(photos) << cut, {QStringLiteral("--accept-truncated")}, 0},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString tag = QString::number(n++);
        SCOPED_TRACE(tag.toStdString());
        QStringList named;
        QStringList unnamed;
        for (int i = 0; i < c.inputs.size(); ++i) {
            // Case and position make the names unique in the shared folder. In the case numbered 3
            // the cut photo is c3p3.jpg, next to c3p3.data with the same bytes.
            named << writeBytes(folder, QStringLiteral("c%1p%2.jpg").arg(tag).arg(i), c.inputs[i]);
            unnamed << writeBytes(folder, QStringLiteral("c%1p%2.data").arg(tag).arg(i), c.inputs[i]);
        }
        // The slash at the end says that the output is a folder, which does not exist yet.
        const QString viaPhoto = folder + QStringLiteral("/photo") + tag + QLatin1Char('/');
        const QString viaModule = folder + QStringLiteral("/module") + tag + QLatin1Char('/');
        const VantiroRun photoRun = convert(QStringList(named) << QStringLiteral("-o") << viaPhoto << c.options);
        const VantiroRun moduleRun = convert(QStringList(unnamed) << QStringLiteral("-o") << viaModule << c.options);
        EXPECT_EQ(photoRun.exitCode, c.exitCode) << photoRun.err.toStdString();
        EXPECT_EQ(moduleRun.exitCode, c.exitCode) << moduleRun.err.toStdString();
        // No line when all inputs convert and exactly one for the cut photo otherwise, so the exit
        // code serves as the count.
        EXPECT_EQ(photoRun.errLines().size(), c.exitCode) << photoRun.err.toStdString();
        // Messages name the input, so the names of one run are turned into those of the other
        // before comparing. The copy is needed because replace changes the string it is called on.
        EXPECT_EQ(QString(photoRun.err).replace(QStringLiteral(".jpg"), QStringLiteral(".data")).replace(viaPhoto, viaModule),
                  moduleRun.err);
        // Hidden files are listed too, so a temporary file left behind would be counted.
        const QStringList written = QDir(viaModule).entryList(QDir::Files | QDir::Hidden);
        // Three good photos always arrive. With the cut one added there are three files if it is
        // refused and 3 + (4 - 3) = 4 if it is accepted.
        EXPECT_EQ(written.size(), photos.size() + (c.exitCode == 0 ? c.inputs.size() - photos.size() : 0));
        // The inputs differ only in their extensions, so the outputs must have the same names in
        // both folders.
        EXPECT_EQ(QDir(viaPhoto).entryList(QDir::Files | QDir::Hidden), written);
        for (const QString &name : written)
            EXPECT_EQ(readBytes(viaPhoto + name), readBytes(viaModule + name)) << name.toStdString();
    }
}

// The picture is black on its left half, so each option has an effect that can be stated as a rule
// on rows and columns.
TEST(ConvertCommandTest, OptionsShapeTheGridAsTheEditorsControlsDo)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QString picture = halfBlackPicture(folder, QStringLiteral("half.bmp"));
    const struct {
        QStringList options;
        ImageKind kind;
        // In the move case the black part starts at column 2 after two steps right, and row 13 is
        // empty after one step up. That also shows that repeated --move options add up. The
        // clipped 10 x 5 area lies wholly in the black half and arrives in the top left corner
        // without being enlarged.
        std::function<bool(int, int)> expected; // row, column: whether the cell is on
    } cases[] = {
        {{}, ImageKind::Logo, [](int, int col) { return col < 30; }},
        {{QStringLiteral("--threshold"), QStringLiteral("auto")}, ImageKind::Logo,
         [](int, int col) { return col < 30; }},
        {{QStringLiteral("--threshold"), QStringLiteral("0")}, ImageKind::Logo, [](int, int) { return false; }},
        {{QStringLiteral("--threshold"), QStringLiteral("255")}, ImageKind::Logo, [](int, int) { return true; }},
        {{QStringLiteral("--invert")}, ImageKind::Logo, [](int, int col) { return col >= 42; }},
        {{QStringLiteral("--kind"), QStringLiteral("picture")}, ImageKind::Picture,
         [](int, int col) { return col < 30; }},
        {{QStringLiteral("--move"), QStringLiteral("right,right"), QStringLiteral("--move"), QStringLiteral("up")},
         ImageKind::Logo, [](int row, int col) { return row < 13 && col >= 2 && col < 32; }},
        {{QStringLiteral("--clip"), QStringLiteral("0,0,10,5")}, ImageKind::Logo,
         [](int row, int col) { return row < 5 && col < 10; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        const QString out = QDir(folder).filePath(QStringLiteral("out.vtp"));
        QFile::remove(out);
        // The extension has to suit the kind, as a picture cannot be written to a .vtl file.
        const QString target = c.kind == ImageKind::Logo ? QDir(folder).filePath(QStringLiteral("out.vtl")) : out;
        const VantiroRun run = convert(QStringList{picture, QStringLiteral("-o"), target} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const PixelGrid grid = readGrid(target);
        // The kind decides the size of the grid, so the loops below would compare the wrong area
        // if it differed.
        ASSERT_EQ(grid.kind(), c.kind);
        // Near the picture's middle the columns depend on the scaling; the clip covers them all.
        const bool whole = c.options.contains(QStringLiteral("--clip"));
        for (int row = 0; row < grid.height(); ++row) {
            for (int col = 0; col < grid.width(); ++col) {
                // Columns 30 to 41 surround the edge between black and white. Everything outside
                // them is settled whatever the scaling does.
                if (!whole && col >= 30 && col < 42)
                    continue;
                // Stopping at the first wrong cell prints the grid once and not once for each
                // cell.
                ASSERT_EQ(grid.isOn(row, col), c.expected(row, col)) << row << "," << col << "\n"
                                                                   << cells(grid).toStdString();
            }
        }
    }
}

// Every format written from a logo and read back gives the same cells; the operator logo
// carries its network code into the next file that has a place for it.
TEST(ConvertCommandTest, LogoFilesConvertBetweenFormats)
{
    const QString folder = TestEnvironment::makeTempDir();
    for (ImageKind kind : {ImageKind::Logo, ImageKind::Picture}) {
        const QString source = patternFile(folder, kind);
        const QString own = kind == ImageKind::Logo ? QStringLiteral("vtl") : QStringLiteral("vtp");
        QStringList formats = {QStringLiteral("otb"), QStringLiteral("ngg"), QStringLiteral("nlm"), QStringLiteral("bmp"),
                               QStringLiteral("wbmp"), QStringLiteral("png")};
        // The operator logo format takes logos only, so it joins the list for that kind alone.
        if (kind == ImageKind::Logo)
            formats << QStringLiteral("nol");
        for (const QString &format : formats) {
            SCOPED_TRACE((own + QStringLiteral(" -> ") + format).toStdString());
            const QString peer = QDir(folder).filePath(QStringLiteral("peer.") + format);
            const QString back = QDir(folder).filePath(QStringLiteral("back.") + own);
            // The network is passed for every format. Those without a place for it still have to
            // convert, while .nol needs it.
            const VantiroRun there = convert({source, QStringLiteral("-o"), peer, QStringLiteral("--country"),
                                              QStringLiteral("410"), QStringLiteral("--network"), QStringLiteral("01")});
            ASSERT_EQ(there.exitCode, 0) << there.err.toStdString();
            const VantiroRun again = convert({peer, QStringLiteral("-o"), back});
            ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
            // The comparison is with the pattern itself and not with the source file, so an error
            // made alike in reading and writing the source cannot hide.
            EXPECT_EQ(cells(readGrid(back)).toStdString(), cells(patternGrid(kind)).toStdString());
        }
    }
    // Only the logo round writes this file, so it still holds that logo with network 410 01.
    const QString nol = QDir(folder).filePath(QStringLiteral("peer.nol"));
    const QString copy = QDir(folder).filePath(QStringLiteral("moved.nol"));
    // Moving the logo forces a real conversion, so the network code has to survive more than a
    // copy of the file.
    ASSERT_EQ(convert({nol, QStringLiteral("-o"), copy, QStringLiteral("--move"), QStringLiteral("left")}).exitCode, 0);
    const FormatResult read = LogoFileFormats::readFile(copy);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_EQ(read.value().network, (NetworkCode{QStringLiteral("410"), QStringLiteral("01")}));
    // The pattern's first row is on in columns 0 to 8 and off in column 9, where 27 % 5 is 2. One
    // step left puts column 9 into column 8 and column 8 into column 7, so the edge must lie
    // between 7 and 8.
    EXPECT_FALSE(read.value().grid.isOn(0, 8));
    EXPECT_TRUE(read.value().grid.isOn(0, 7));
}

// The help's list of formats is what convert writes: each listed extension takes the kinds
// its line names.
TEST(ConvertCommandTest, TheHelpListsTheFormatsWithTheKindsTheyTake)
{
    const VantiroRun help = convert({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    // Takes the text between the heading and the next blank line, so each line of it stands for
    // one format.
    const QString formats = help.out.section(QStringLiteral("Formats:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    const QStringList lines = formats.split(QLatin1Char('\n'));
    // Together with the lookup of each extension below, the count shows up a format missing from
    // the help.
    ASSERT_EQ(lines.size(), qsizetype(LogoFileFormats::formats().size())) << help.out.toStdString();

    const QString folder = TestEnvironment::makeTempDir();
    for (const QString &line : lines) {
        // The first word of the line, with its dot, since it is appended directly to the output's
        // name.
        const QString extension = line.trimmed().section(QLatin1Char(' '), 0, 0);
        ASSERT_TRUE(LogoFileFormats::formatOf(extension)) << line.toStdString();
        for (ImageKind kind : {ImageKind::Logo, ImageKind::Picture}) {
            // The kinds are read from the end of the line, so a change of this wording in the help
            // has to be made here too.
            const bool listed = line.endsWith(QStringLiteral("(logos and pictures)")) ||
                                line.endsWith(kind == ImageKind::Logo ? QStringLiteral("(logos)") : QStringLiteral("(pictures)"));
            if (!listed)
                continue;
            const QString out = QDir(folder).filePath(QStringLiteral("out") + extension);
            // Country and network are always given because .nol cannot be written without them.
            const VantiroRun run = convert({patternFile(folder, kind), QStringLiteral("-o"), out, QStringLiteral("--country"),
                                            QStringLiteral("410"), QStringLiteral("--network"), QStringLiteral("01")});
            EXPECT_EQ(run.exitCode, 0) << line.toStdString() << ": " << run.err.toStdString();
            // Removed so that the next kind has to create the file itself.
            QFile::remove(out);
        }
    }
}

// Each case has one thing wrong with it, and nearly all aim at a name beginning with "out.", so
// that a single listing at the end shows whether any of them wrote a file.
TEST(ConvertCommandTest, RefusalsAreOneLineAndWriteNothing)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QString picture = halfBlackPicture(folder, QStringLiteral("half.jpg"));
    const QString logo = patternFile(folder, ImageKind::Logo);
    const QString pictureFile = patternFile(folder, ImageKind::Picture);
    const QString truncated = writeBytes(folder, QStringLiteral("short.otb"), QByteArray::fromHex("00480e01ffff"));
    const QString notAPicture = writeBytes(folder, QStringLiteral("noise.jpg"), QByteArray("not a picture at all"));
    // Even at one byte per pixel this would be 144,000,000 bytes, more than the 134,217,728 of 128
    // MiB, so it must be refused by its declared size.
    const QString huge = writeBytes(folder, QStringLiteral("huge.png"), PictureFixtures::pngDeclaring(12000, 12000));
    const QByteArray jpeg = PictureFixtures::jpegBytes(QSize(200, 100));
    const QString cut = writeBytes(folder, QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2));
    const QString out = QDir(folder).filePath(QStringLiteral("out.vtl"));
    const QString o = QStringLiteral("-o");
    const struct {
        QStringList arguments;
        // Where the complaint is about the content of a file, a few cases match only the file's
        // name, so the details may be reworded freely.
        const char *reason;
    } cases[] = {
        {{picture}, "-o OUT"},
        {{o, out}, "give the file"},
        {{QDir(folder).filePath(QStringLiteral("missing.jpg")), o, out}, "missing.jpg: no such file"},
        {{notAPicture, o, out}, "noise.jpg"},
        {{truncated, o, out}, "short.otb"},
        {{huge, o, out}, "huge.png: the picture is too large: decoding it would take more than the 128 MiB allowed"},
        {{cut, o, out}, "cut.jpg: the file ends before its picture does (--accept-truncated"},
        {{picture, o, QDir(folder).filePath(QStringLiteral("out.txt"))}, "out.txt: the extension"},
        {{picture, o, out, QStringLiteral("--threshold"), QStringLiteral("256")}, "--threshold takes"},
        {{picture, o, out, QStringLiteral("--kind"), QStringLiteral("icon")}, "--kind takes"},
        {{picture, o, out, QStringLiteral("--clip"), QStringLiteral("1,2,0,4")}, "--clip takes"},
        {{picture, o, out, QStringLiteral("--clip"), QStringLiteral("5000,0,10,10")}, "--clip: 5000,0 lies outside"},
        {{picture, o, out, QStringLiteral("--stretch"), QStringLiteral("20")}, "--stretch takes"},
        {{picture, o, out, QStringLiteral("--move"), QStringLiteral("sideways")}, "\"sideways\""},
        {{picture, o, out, QStringLiteral("--country"), QStringLiteral("410")}, "go together"},
        {{picture, o, out, QStringLiteral("--frobnicate")}, "frobnicate"},
        {{logo, o, out, QStringLiteral("--threshold"), QStringLiteral("9")}, "apply only to pictures"},
        {{logo, o, out, QStringLiteral("--kind"), QStringLiteral("picture")}, "holds a logo, not a picture"},
        {{pictureFile, o, out}, "out.vtl"},
        {{logo, o, QDir(folder).filePath(QStringLiteral("out.nol"))}, "out.nol"},
        {{logo, o, QDir(folder).filePath(QStringLiteral("out.nol")), QStringLiteral("--country"), QStringLiteral("310"),
          QStringLiteral("--network"), QStringLiteral("410")},
         "out.nol: network 310 410 cannot get an operator logo: its network code (MNC) 410 has 3 digits"},
        {{logo, o, out, QStringLiteral("--country"), QStringLiteral("310"), QStringLiteral("--network"), QStringLiteral("4")},
         "--network takes the 2 digits of an MNC"},
        {{picture, logo, o, out}, "several inputs need a folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const VantiroRun run = convert(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        // Scripts read the reason as one line, so a message split in two or followed by usage text
        // fails here.
        ASSERT_EQ(run.errLines().size(), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // The filter covers out.vtl, out.txt and out.nol alike. The inputs have other names and are
    // not listed.
    const QStringList left = QDir(folder).entryList({QStringLiteral("out.*")}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();

    // The same cut photo converts once the option named in its refusal is given, which shows that
    // nothing else was wrong with it.
    const VantiroRun accepted = convert({cut, o, out, QStringLiteral("--accept-truncated")});
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
}

// libpng and libtiff can report problems of their own. Such text has to appear within the line of
// the file it concerns, or not at all if that file converts.
TEST(ConvertCommandTest, WhatTheImageLibrariesSayStaysOnTheFilesOneLine)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QString png = writeBytes(folder, QStringLiteral("cut.png"), truncatedPng());
    const QString tiff = writeBytes(folder, QStringLiteral("short.tif"), tiffWithUnknownTag(false));
    const QString fine = writeBytes(folder, QStringLiteral("tagged.tif"), tiffWithUnknownTag(true));
    // The name holds a line break and a terminal control sequence. Printed as it is, it would
    // split the error line and be acted on by a terminal.
    const QString named = writeBytes(folder, QStringLiteral("bad\nname\x1b]0;x\x07.png"), truncatedPng());
    const QString o = QStringLiteral("-o");
    const QString out = QDir(folder).filePath(QStringLiteral("out.vtp"));

    const VantiroRun converted = convert({fine, o, out, QStringLiteral("--kind"), QStringLiteral("picture")});
    EXPECT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    EXPECT_EQ(converted.err.toStdString(), "") << "a warning about a file that converts is no error";

    const VantiroRun renamed = convert({named, o, out});
    EXPECT_EQ(renamed.exitCode, 1);
    ASSERT_EQ(renamed.errLines().size(), 1) << renamed.err.toStdString();
    // The control characters appear as visible escapes, with the rest of the name unchanged.
    EXPECT_TRUE(renamed.err.startsWith(QDir(folder).filePath(QStringLiteral("bad\\nname\\x1b]0;x\\x07.png: "))))
        << renamed.err.toStdString();

    // In parallel, each file's line carries what its own library said.
    const VantiroRun batch = convert({png, tiff, o, folder + QStringLiteral("/out/")});
    EXPECT_EQ(batch.exitCode, 1);
    const QStringList lines = batch.errLines();
    ASSERT_EQ(lines.size(), 2) << batch.err.toStdString();
    // The order of the lines is not assumed, since the files are converted in parallel. Each line
    // is matched to its file by the path it starts with.
    for (const QString &line : lines) {
        SCOPED_TRACE(line.toStdString());
        const bool isPng = line.startsWith(png + QStringLiteral(": "));
        EXPECT_TRUE(isPng || line.startsWith(tiff + QStringLiteral(": ")));
        // Checked in both directions: the library must be named on the line of its own file and
        // must not be named on the other. The file names contain neither word, so they cannot
        // match by accident.
        EXPECT_EQ(line.contains(QStringLiteral("libpng")), isPng);
        EXPECT_EQ(line.contains(QStringLiteral("TIFF")), !isPng);
    }
}

// Good, broken and oversized inputs share one run. The failures must neither stop the others nor
// change their results.
TEST(ConvertCommandTest, SeveralInputsAreEachConvertedIntoTheFolder)
{
    const QString folder = TestEnvironment::makeTempDir();
    QStringList inputs;
    // The sizes run from 120 x 90 to 360 x 150, so a result that ended up under another input's
    // name is more likely to show.
    for (int i = 0; i < 7; ++i)
        inputs << halfBlackPicture(folder, QStringLiteral("photo%1.jpg").arg(i), QSize(120 + 40 * i, 90 + 10 * i));
    inputs << patternFile(folder, ImageKind::Logo);
    // It begins like a JPEG and goes on as plain text, so it is the content that fails and not the
    // name.
    const QString broken = writeBytes(folder, QStringLiteral("broken.jpg"), QByteArray("\xff\xd8\xff garbage", 12));
    // Progressive files declaring 40000 x 40000: each alone would take gigabytes.
    QByteArray progressive;
    QBuffer buffer(&progressive);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // A progressive JPEG is built up over several scans, so a decoder has to hold data for the
    // whole picture and cannot work row by row.
    writer.setProgressiveScanWrite(true);
    // A small valid file serves as the base, and only the declared size is raised for the copies
    // below.
    ASSERT_TRUE(writer.write(PictureFixtures::solid(QSize(16, 16), Qt::gray)));
    QStringList bombs;
    for (int i = 0; i < 4; ++i)
        bombs << writeBytes(folder, QStringLiteral("bomb%1.jpg").arg(i), PictureFixtures::jpegDeclaring(progressive, 40000, 40000));
    const QString outDir = QDir(folder).filePath(QStringLiteral("logos")) + QLatin1Char('/');

    const VantiroRun run = convert(QStringList(inputs) << broken << bombs << QStringLiteral("-o") << outDir
                                                       << QStringLiteral("--format") << QStringLiteral("otb"));
    EXPECT_EQ(run.exitCode, 1);
    // One line for the broken file and one for each of the four oversized ones. The eight good
    // inputs add none.
    ASSERT_EQ(run.errLines().size(), 5) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("broken.jpg"))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QStringLiteral("the picture is too large")), 4) << run.err.toStdString();

    // Each good input is converted once more on its own, and the batch must have given the same
    // cells. The single results go next to the inputs and not into the batch's folder, so nothing
    // is overwritten.
    for (const QString &input : inputs) {
        const QString name = QFileInfo(input).completeBaseName();
        SCOPED_TRACE(name.toStdString());
        const QString single = QDir(folder).filePath(name + QStringLiteral(".otb"));
        ASSERT_EQ(convert({input, QStringLiteral("-o"), single}).exitCode, 0);
        EXPECT_EQ(cells(readGrid(outDir + name + QStringLiteral(".otb"))).toStdString(), cells(readGrid(single)).toStdString());
    }
    EXPECT_FALSE(QFile::exists(outDir + QStringLiteral("broken.otb")));
}

// The inputs lie in separate folders and differ in extension, but both would be written under the
// base name "same". The clash has to be found before the first conversion, so the folder must stay
// empty.
TEST(ConvertCommandTest, TwoInputsOfOneNameAreRefusedBeforeAnythingIsWritten)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QString first = halfBlackPicture(TestEnvironment::makeTempDir(), QStringLiteral("same.jpg"));
    const QString second = halfBlackPicture(TestEnvironment::makeTempDir(), QStringLiteral("same.png"));
    const VantiroRun run = convert({first, second, QStringLiteral("-o"), folder + QLatin1Char('/')});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("written twice"))) << run.err.toStdString();
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// A PNG or BMP is a logo file only when it holds a 1-bit image that fits the kind asked for
// and no option asks for a conversion; any other is converted as a picture, which gives
// exactly what the same bytes give under a name that only a picture has.
TEST(ConvertCommandTest, PngAndBmpAreLogoFilesOnlyWhenOneBitAndFitting)
{
    const QString folder = TestEnvironment::makeTempDir();
    const auto photo = [](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        // The colours vary in both directions, so even the 8 x 4 image has many shades and cannot
        // be taken for a 1-bit one.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb((x * 40 + y * 9) % 256, (x * y * 13) % 256, (y * 70) % 256));
        return image;
    };
    // Black where the rows say so; the pattern's top-left corner.
    const auto oneBit = [](QSize size) {
        // Index 0 is black and index 1 white, and setPixel takes the index for this format. A cell
        // that is on is therefore drawn with 0.
        QImage image(size, QImage::Format_Mono);
        image.setColor(0, qRgb(0, 0, 0));
        image.setColor(1, qRgb(255, 255, 255));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, patternOn(y, x) ? 0 : 1);
        return image;
    };
    // The pattern inside size, every other cell off.
    const auto topLeft = [](QSize size, ImageKind kind) {
        PixelGrid grid = patternGrid(kind);
        for (int row = 0; row < grid.height(); ++row)
            for (int col = 0; col < grid.width(); ++col)
                if (!QRect(QPoint(0, 0), size).contains(col, row))
                    grid.set(row, col, PixelGrid::OffColour);
        return grid;
    };
    const QString kind = QStringLiteral("--kind");
    const QString logo = QStringLiteral("logo");
    const QString picture = QStringLiteral("picture");
    // The cases change one condition at a time: the depth of the image, its size against the kind
    // asked for, and the presence of a conversion option. The 40 x 12 image is read as a logo file
    // by default, but as a picture once a threshold is given.
    const struct {
        const char *name;
        QImage image;
        const char *format;
        QStringList options;
        std::optional<PixelGrid> asLogoFile; // nothing: converted as a picture
    } cases[] = {
        {"8 x 4 photo as a picture", photo(QSize(8, 4)), "png", {kind, picture}, std::nullopt},
        {"8 x 4 photo bitmap as a picture", photo(QSize(8, 4)), "bmp", {kind, picture}, std::nullopt},
        {"64 x 24 photo as a logo", photo(QSize(64, 24)), "png", {kind, logo}, std::nullopt},
        {"40 x 12 photo", photo(QSize(40, 12)), "png", {}, std::nullopt},
        {"40 x 12 1-bit", oneBit(QSize(40, 12)), "png", {}, topLeft(QSize(40, 12), ImageKind::Logo)},
        {"40 x 12 1-bit bitmap", oneBit(QSize(40, 12)), "bmp", {}, topLeft(QSize(40, 12), ImageKind::Logo)},
        {"8 x 4 1-bit as a picture", oneBit(QSize(8, 4)), "png", {kind, picture},
         topLeft(QSize(8, 4), ImageKind::Picture)},
        {"8 x 4 1-bit bitmap as a picture", oneBit(QSize(8, 4)), "bmp", {kind, picture},
         topLeft(QSize(8, 4), ImageKind::Picture)},
        {"72 x 20 1-bit, too tall for a logo", oneBit(QSize(72, 20)), "png", {kind, logo}, std::nullopt},
        {"40 x 12 1-bit with a threshold", oneBit(QSize(40, 12)), "png", {QStringLiteral("--threshold"), QStringLiteral("90")},
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString input = QDir(folder).filePath(QStringLiteral("small.") + QLatin1String(c.format));
        ASSERT_TRUE(c.image.save(input, c.format));
        // The word "picture" occurs in the options only as the value of --kind, so it settles the
        // extension.
        const QString extension = c.options.contains(picture) ? QStringLiteral(".vtp") : QStringLiteral(".vtl");
        const QString out = QDir(folder).filePath(QStringLiteral("out") + extension);
        const VantiroRun run = convert(QStringList{input, QStringLiteral("-o"), out} + c.options);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        if (run.exitCode != 0)
            continue;
        PixelGrid expected = c.asLogoFile.value_or(PixelGrid());
        // For a picture the expected grid comes from a second run on the same bytes, named .gif so
        // that they cannot be taken for a logo file.
        if (!c.asLogoFile) {
            const QString gif = QDir(folder).filePath(QStringLiteral("same.gif"));
            const QString converted = QDir(folder).filePath(QStringLiteral("same") + extension);
            // QFile::copy does not overwrite, so the copy from the case before has to go first.
            QFile::remove(gif);
            ASSERT_TRUE(QFile::copy(input, gif));
            // The options must be the same as in the first run, otherwise the two grids would not
            // be comparable.
            ASSERT_EQ(convert(QStringList{gif, QStringLiteral("-o"), converted} + c.options).exitCode, 0);
            expected = readGrid(converted);
        }
        // Guards against a comparison of two empty grids, which would pass without showing
        // anything.
        EXPECT_TRUE(expected.anyOn());
        EXPECT_EQ(cells(readGrid(out)).toStdString(), cells(expected).toStdString());
    }
}
// Covers an output in the program's own format and one in an image format, each over a file that
// already exists.
TEST(ConvertCommandTest, AFullDiskFailsAndLeavesTheOldOutput)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QString logo = patternFile(folder, ImageKind::Logo);
    for (const QString name : {"old.vtl", "old.png"}) {
        SCOPED_TRACE(name.toStdString());
        // The old content is 10 bytes long and so below the limit of 16, while neither new file
        // fits: a PNG needs 33 bytes for its signature and first chunk alone.
        const QString out = writeBytes(folder, name, "old output");
        const VantiroRun run = VantiroProgram::run({QStringLiteral("convert"), logo, QStringLiteral("-o"), out}, {},
                                                   [] { FullDisk::limitFileSize(16); });
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_EQ(run.errLines().size(), 1) << run.err.toStdString();
        // The system's own text for the error must reach the user along with the name of the
        // output.
        EXPECT_TRUE(run.err.contains(name) && run.err.contains(QStringLiteral("File too large"))) << run.err.toStdString();
        // The old bytes can only be intact if the output was not emptied before the new content
        // was known to be complete.
        EXPECT_EQ(readBytes(out), QByteArray("old output"));
    }
}

// Each output path already holds something other than a regular file. The command must name what
// it found, leave it there, and not write through a link to what lies behind it.
TEST(ConvertCommandTest, AnOutputThatIsNotARegularFileIsRefusedAndLeftAsItIs)
{
    const QString folder = TestEnvironment::makeTempDir();
    const QString logo = patternFile(folder, ImageKind::Logo);
    const QString target = writeBytes(folder, QStringLiteral("target.vtl"), "target");
    // This file is never made, so the link to it dangles. Writing through the link would create
    // it.
    const QString elsewhere = TestEnvironment::makeTempDir() + QStringLiteral("/made.vtl");
    const QString link = QDir(folder).filePath(QStringLiteral("link.vtl"));
    const QString dangling = QDir(folder).filePath(QStringLiteral("dangling.png"));
    const QString fifo = QDir(folder).filePath(QStringLiteral("fifo.vtl"));
    const QString device = QDir(folder).filePath(QStringLiteral("device.vtl"));
    const QString outDir = TestEnvironment::makeTempDir();
    const QString linkedFolder = TestEnvironment::makeTempDir();
    const QString folderLink = QDir(folder).filePath(QStringLiteral("folder-link.vtl"));
    ASSERT_TRUE(QFile::link(linkedFolder, folderLink));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(QFile::link(elsewhere, dangling));
    // Nothing reads from this FIFO. A plain open for writing would wait for a reader, and the test
    // would hang instead of failing.
    ASSERT_EQ(::mkfifo(native(fifo).constData(), 0600), 0);
    // The input is called pattern.vtl, so converting it into outDir would need exactly the name
    // this folder has.
    ASSERT_TRUE(QDir(outDir).mkdir(QStringLiteral("pattern.vtl")));
    const bool haveDevice = ::mknod(native(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const struct {
        QString output;
        const char *reason;
        mode_t type; // what stays at the output's path
    } cases[] = {
        {link, "symbolic link", S_IFLNK},
        {dangling, "symbolic link", S_IFLNK},
        {folderLink, "symbolic link", S_IFLNK},
        {fifo, "FIFO", S_IFIFO},
        {device, "device", S_IFCHR},
        {outDir + QLatin1Char('/'), "folder", S_IFDIR},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        if (c.output == device && !haveDevice)
            continue; // making a device node needs root
        const VantiroRun run = convert({logo, QStringLiteral("-o"), c.output});
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_EQ(run.errLines().size(), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1StringView(c.reason))) << run.err.toStdString();
        // For the folder case the output option names the parent, while the thing that must
        // survive is the folder inside it.
        const QString stays = c.type == S_IFDIR ? outDir + QStringLiteral("/pattern.vtl") : c.output;
        struct stat info {};
        // lstat looks at a link itself. With stat, a link replaced by a regular file could not be
        // told from one that still leads to such a file.
        ASSERT_EQ(::lstat(native(stays).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
    }
    // The path checks above cannot see a write through a link, so the three places the links lead
    // to are checked separately.
    EXPECT_EQ(readBytes(target), QByteArray("target"));
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_TRUE(QDir(linkedFolder).isEmpty());
}

// In a sticky folder a file may be replaced only by its owner, the folder's owner or root. The
// test runs as root, whom the system would let through, so the refusal has to come from the
// program.
TEST(ConvertCommandTest, AnotherUsersFileInASharedStickyFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const QString shared = TestEnvironment::makeTempDir(QStringLiteral("shared"));
    // Set with chmod after the folder is made, because a mode given at creation would be reduced
    // by the umask.
    ASSERT_EQ(::chmod(native(shared).constData(), 01777), 0);
    const QString logo = patternFile(TestEnvironment::makeTempDir(), ImageKind::Logo);
    const QString theirs = writeBytes(shared, QStringLiteral("theirs.vtl"), "theirs");
    ASSERT_EQ(::chown(native(theirs).constData(), 65534, 65534), 0);
    const QString mine = writeBytes(shared, QStringLiteral("mine.vtl"), "mine");

    const VantiroRun refused = convert({logo, QStringLiteral("-o"), theirs});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("another user"))) << refused.err.toStdString();
    EXPECT_EQ(readBytes(theirs), QByteArray("theirs"));
    // The owner is checked as well as the content, since a file replaced by a new one would belong
    // to the user running the test.
    EXPECT_EQ(QFileInfo(theirs).ownerId(), 65534u);

    // The user's own file in the same folder is still replaced, so it is the owner that matters
    // and not the folder.
    EXPECT_EQ(convert({logo, QStringLiteral("-o"), mine}).exitCode, 0);
    // The size of the complete logo file, against the 4 bytes written before, so the old file was
    // replaced as a whole.
    EXPECT_EQ(readBytes(mine).size(), 1040);
}
