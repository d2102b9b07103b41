/*
 * Loads small generated picture files through PictureFile and checks the status, the sizes and the
 * colours that reach a DrawingRaster. A PictureFile carries state from call to call: a failed load
 * leaves the earlier picture in place, and renderFromFile draws the kept picture again while the
 * file's size and modification time are unchanged. Several tests therefore depend on the order of
 * their loads, file changes and redraws. Others feed it files that declare far more pixels than
 * they hold, or that cannot be opened, and check which status comes back and which text it
 * reports.
 */
#include "editor/import/DrawingRaster.h"
#include "editor/import/PictureFile.h"
#include "tests/editor/photo/JpegFixtures.h"
#include "tests/editor/import/PictureFixtures.h"
#include "tests/support/UnprivilegedRun.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace PictureFixtures;
using Status = PictureLoadResult::Status;

namespace {

// Raster pixels hold red in the lowest byte and blue in bits 16 to 23, the reverse of Qt's QRgb,
// so a value from qRgb cannot be compared with them directly.
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kBlue = 0x00FF0000;
// Covers x 20 to 49 and y 20 to 29, inside the 64 x 64 rasters used below. The tests sample its
// centre (34, 24) or the point (30, 25), both away from the edges.
const QRect kTarget(20, 20, 30, 10);

quint32 drawnColour(const PictureFile &picture)
{
    DrawingRaster raster(QSize(64, 64));
    picture.render(raster, kTarget);
    return raster.pixel(kTarget.center().x(), kTarget.center().y());
}

// A GIF whose header declares width x height and whose data stops after the image
// descriptor.
QByteArray gifDeclaring(quint16 width, quint16 height)
{
    QByteArray gif("GIF89a");
    // GIF stores its numbers low byte first: 60000 is 0xEA60 and is written as 60 EA.
    const auto le16 = [&gif](quint16 v) { gif.append(char(v & 0xFF)).append(char(v >> 8)); };
    le16(width);
    le16(height);
    // The length is given because these bytes contain zeros, at which a plain C string would end.
    gif.append("\x80\x00\x00", 3);              // a global table of two colours
    gif.append("\x00\x00\x00\xff\xff\xff", 6);
    gif.append(',');
    // The frame starts at 0, 0 and repeats the full declared size, so the screen and the frame ask
    // for the same huge picture.
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    // The zero means no local colour table and no interlacing, the 2 is the minimum code size of
    // the pixel data, and no data block follows.
    gif.append("\x00\x02", 2);
    return gif;
}

void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    // ReadWrite keeps the content, while WriteOnly alone would empty the file. The file has to be
    // open for setFileTime to work.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

TEST(PictureFileTest, NaturalSizeUsesTheStretchedDivisorsForEveryFormat)
{
    // 100 pixels at 96 dpi are 100 * 2540 / 96 = 2645.8, rounded to 2646 himetric. The width
    // divides by 2550, 2646 * 96 / 2550 = 99.6, giving 100; the height divides by 2100, giving
    // 120.96 and so 121. Rounding happens twice, which is why 300 pixels are shown as 299.
    const struct { QSize pixels; QSize himetric; QSize display; } sizes[] = {
        {{100, 100}, {2646, 2646}, {100, 121}},
        {{300, 50}, {7938, 1323}, {299, 60}},
        {{1, 1}, {26, 26}, {1, 1}},
        {{16, 200}, {423, 5292}, {16, 242}},
    };
    const char *formats[] = {"bmp", "jpg", "gif", "ico"};
    DrawingRaster raster;
    for (const auto &s : sizes) {
        for (const char *format : formats) {
            // An icon image is at most 256 pixels on a side, so the 300 x 50 case cannot be
            // written as one.
            if (QLatin1String(format) == QLatin1String("ico") && (s.pixels.width() > 256 || s.pixels.height() > 256))
                continue;
            const QString path = savePicture(solid(s.pixels, Qt::gray), QStringLiteral("p.") + format);
            PictureFile picture;
            // No load comes first: naturalSize reads the file itself, and the sizes checked below
            // are those it left in picture.
            const PictureFile::Displayed displayed = picture.naturalSize(raster, path);
            ASSERT_TRUE(displayed.result.ok()) << format;
            EXPECT_EQ(picture.pixelSize(), s.pixels) << format;
            EXPECT_EQ(picture.himetricSize(), s.himetric) << format;
            EXPECT_EQ(displayed.pixels, s.display) << format;
        }
    }
}

TEST(PictureFileTest, BadFilesGiveAClearResult)
{
    QByteArray jpeg = jpegBytes(QSize(64, 64));
    const QImage tiny = solid(QSize(16, 16), Qt::gray);
    // A coefficient takes two bytes. With full chroma there are three samples per pixel, so 6000 x
    // 6000 x 3 x 2 is 216 MB; with 4:2:0 there are 1.5, so 40000 x 40000 x 1.5 x 2 is 4.8 GB. The
    // tiny images only supply valid progressive headers to change.
    const QByteArray progressive444 = JpegFixtures::encode(tiny, {.lumaH = 1, .lumaV = 1, .progressive = true});
    const QByteArray progressive420 = JpegFixtures::encode(tiny, {.progressive = true});
    const QString folder = TestEnvironment::makeTempDir();
    const QString plainFile = writeBytes("not a folder", QStringLiteral("plain"));
    const QString fifo = QDir(folder).filePath(QStringLiteral("pipe.bmp"));
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait forever
    // and hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // The 65000 x 65000 JPEG is spliced by hand: the height and width start 5 bytes after the FF
    // C0 marker, past the marker, the length and the precision. Four bytes are replaced, 0xFDE8
    // being 65000, and the rest resumes at offset 9.
    const struct { const char *what; QString path; Status status; } cases[] = {
        {"an empty file", writeBytes(QByteArray(), QStringLiteral("empty.bmp")), Status::NotDecoded},
        {"a JPEG cut inside its header", writeBytes(jpeg.left(100), QStringLiteral("cut.jpg")), Status::NotDecoded},
        {"text named .bmp", writeBytes("hello, world\n", QStringLiteral("text.bmp")), Status::NotDecoded},
        {"a GIF declaring 60000 x 60000", writeBytes(gifDeclaring(60000, 60000), QStringLiteral("huge.gif")), Status::LowOnResources},
        {"a JPEG declaring 65000 x 65000",
         writeBytes(jpeg.left(jpeg.indexOf("\xff\xc0") + 5) + QByteArray("\xfd\xe8\xfd\xe8") + jpeg.mid(jpeg.indexOf("\xff\xc0") + 9),
                    QStringLiteral("huge.jpg")),
         Status::LowOnResources},
        // Their whole-image coefficient buffers need 216 MB and 4.8 GB, their pixels little.
        {"a progressive 4:4:4 JPEG declaring 6000 x 6000",
         writeBytes(jpegDeclaring(progressive444, 6000, 6000), QStringLiteral("bomb444.jpg")), Status::LowOnResources},
        {"a progressive 4:2:0 JPEG declaring 40000 x 40000",
         writeBytes(jpegDeclaring(progressive420, 40000, 40000), QStringLiteral("bomb420.jpg")), Status::LowOnResources},
        // Decoded at full size whatever size the reader is asked for.
        {"a PNG declaring 12000 x 12000", writeBytes(pngDeclaring(12000, 12000), QStringLiteral("huge.png")),
         Status::LowOnResources},
        {"a directory", folder, Status::Unreadable},
        {"a missing file", QDir(folder).filePath(QStringLiteral("gone.bmp")), Status::Unreadable},
        {"a path below a regular file", plainFile + QStringLiteral("/p.bmp"), Status::Unreadable},
        {"a FIFO", fifo, Status::Unreadable},
    };
    for (const auto &c : cases) {
        PictureFile picture;
        EXPECT_EQ(picture.load(c.path).status(), c.status) << c.what;
        // A new object that failed to load must not claim a picture, whatever the kind of failure.
        EXPECT_FALSE(picture.hasPicture()) << c.what;
    }
}

TEST(PictureFileTest, TruncatedJpegDecodesWhatItHasAndSaysSo)
{
    const QByteArray jpeg = jpegBytes(QSize(64, 64));
    // Half of the file has to reach past the headers into the scan data; a cut inside the header
    // gives NotDecoded instead, as the test above shows.
    ASSERT_GT(jpeg.size(), 2000);
    PictureFile picture;
    const PictureLoadResult result = picture.load(writeBytes(jpeg.left(jpeg.size() / 2), QStringLiteral("half.jpg")));
    EXPECT_EQ(result.status(), Status::CutShort);
    // CutShort counts as success although it carries a report, so callers that test only ok() go
    // on to draw the partial picture.
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(picture.hasPicture());
    // The size is the declared one, not the height of the part that was decoded.
    EXPECT_EQ(picture.pixelSize(), QSize(64, 64));
    EXPECT_TRUE(picture.load(writeBytes(jpeg, QStringLiteral("whole.jpg"))).status() == Status::Loaded);
}

TEST(PictureFileTest, EmptyDeclaredSizeTakesTheDecodedSize)
{
    // GIFs whose headers give the reader an empty size while a frame still decodes.
    const struct { const char *what; QByteArray hex; } cases[] = {
        {"a screen of no height",
         "ff493800614601000139800000000000ffffff21f90401000000002c2001000000000000010001000002024401003b"},
        {"a frame of no width",
         "47494638396101200100800000000000ffffff21f90401000000002c0000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000010001000002024401003b"},
    };
    for (const auto &c : cases) {
        PictureFile picture;
        ASSERT_TRUE(picture.load(writeBytes(QByteArray::fromHex(c.hex), QStringLiteral("flat.gif"))).ok()) << c.what;
        // isEmpty is true as soon as one side is zero or less, so both the width and the height
        // have to be positive.
        EXPECT_FALSE(picture.pixelSize().isEmpty()) << c.what;
        EXPECT_FALSE(picture.himetricSize().isEmpty()) << c.what;
    }
}

TEST(PictureFileTest, AnUnreadableFileIsReportedAsUnreadable)
{
    // Mode 0 does not keep root from opening a file, so the check means something only without
    // that privilege. When elsewhere() returns true, nothing more is done here.
    if (UnprivilegedRun::elsewhere())
        return;
    const QString path = save(solid(QSize(4, 4), Qt::red), QStringLiteral("locked.bmp"));
    ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0), 0);
    PictureFile picture;
    const PictureLoadResult result = picture.load(path);
    // An existing regular file that fails to open is CannotOpen, and its message ends with the
    // system's reason; a missing file or a directory is Unreadable, which gives none.
    EXPECT_EQ(result.status(), Status::CannotOpen);
    EXPECT_EQ(result.report().message, QStringLiteral("The image file specified cannot be opened: Permission denied"));
}

TEST(PictureFileTest, AFileThatCannotBeOpenedSaysWhy)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own checks need descriptors while none are left";
#endif
    const QString path = save(solid(QSize(4, 4), Qt::red), QStringLiteral("fine.bmp"));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    rlimit none = saved;
    none.rlim_cur = 0; // no further descriptor can be opened
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    PictureFile picture;
    const PictureLoadResult result = picture.load(path);
    // The limit is restored before anything is checked, because it holds for the whole process and
    // later file access, here or in other tests, would fail as well.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(result.status(), Status::CannotOpen);
    EXPECT_EQ(result.report().heading, QStringLiteral("Read Image Error"));
    EXPECT_EQ(result.report().message, QStringLiteral("The image file specified cannot be opened: Too many open files"));
    EXPECT_TRUE(picture.load(path).ok()) << "the same file opens once descriptors are free";
}

TEST(PictureFileTest, ReportsCarryTheSystemsTexts)
{
    const QString config = QStringLiteral(
        "Vantiro has detected some user configuration error. Please contact your vendor for "
        "further support Error #(%1 : User Configuration Error)");
    using Tone = FileReport::Tone;
    const struct { Status status; const char *heading; QString text; Tone tone; } cases[] = {
        {Status::Unreadable, "Read Image Error",
         QStringLiteral("The image file specified is not a valid windows image file"), Tone::Error},
        {Status::LowOnResources, "Read Image Error",
         QStringLiteral("Vantiro has detected that your system is low on resources, please quit "
                        "some programs and try again later"), Tone::Warning},
        {Status::CutShort, "Read Image Error",
         QStringLiteral("The image file specified ends before its picture does; only the part that could be "
                        "read is shown"), Tone::Warning},
        {Status::StreamFailed, "Vantiro Configuration Error", config.arg(QStringLiteral("LPF@OP1")), Tone::Error},
        {Status::NoStream, "Vantiro Configuration Error", config.arg(QStringLiteral("LPF@OP2")), Tone::Error},
    };
    // The results are built straight from a status, so the stream failures can be checked without
    // having to provoke them with a file.
    for (const auto &c : cases) {
        const PictureLoadResult result(c.status);
        ASSERT_TRUE(result.hasReport());
        const FileReport report = result.report();
        EXPECT_EQ(report.heading, QLatin1String(c.heading));
        EXPECT_EQ(report.message, c.text);
        EXPECT_EQ(report.tone, c.tone);
    }
    // NotDecoded is a failure without a report: the load is not ok, yet there is no text to show.
    // A caller must not take the lack of a report for success.
    EXPECT_FALSE(PictureLoadResult(Status::NotDecoded).hasReport());
    EXPECT_FALSE(PictureLoadResult(Status::Loaded).hasReport());
}

TEST(PictureFileTest, LaterLoadReplacesThePictureAndAFailedOneKeepsIt)
{
    PictureFile picture;
    ASSERT_TRUE(picture.load(save(solid(QSize(8, 8), Qt::red), QStringLiteral("a.bmp"))).ok());
    EXPECT_EQ(drawnColour(picture), kRed);
    // The second picture differs in size as well as colour, so the checks after the failed load
    // show that neither was touched.
    ASSERT_TRUE(picture.load(savePicture(solid(QSize(6, 6), Qt::blue), QStringLiteral("b.gif"))).ok());
    EXPECT_EQ(drawnColour(picture), kBlue);
    EXPECT_EQ(picture.pixelSize(), QSize(6, 6));
    EXPECT_FALSE(picture.load(writeBytes("text", QStringLiteral("c.bmp"))).ok());
    EXPECT_EQ(drawnColour(picture), kBlue);
    EXPECT_EQ(picture.pixelSize(), QSize(6, 6));
}

TEST(PictureFileTest, UnchangedFileIsNotDecodedAgain)
{
    const QString path = save(solid(QSize(8, 8), Qt::red), QStringLiteral("p.bmp"));
    // The time is set explicitly, 100 seconds back, so that the very same stamp can be put on the
    // file again after it is rewritten.
    const QDateTime stamp = QFileInfo(path).lastModified().addSecs(-100);
    setModified(path, stamp);
    PictureFile picture;
    ASSERT_TRUE(picture.load(path).ok());

    // Same size and time but other content: the kept picture still stands for the file.
    ASSERT_TRUE(solid(QSize(8, 8), Qt::blue).save(path));
    setModified(path, stamp);
    DrawingRaster raster(QSize(64, 64));
    ASSERT_TRUE(picture.renderFromFile(raster, kTarget, path).ok());
    // Red proves that the file was not decoded again, since it holds blue by now.
    EXPECT_EQ(raster.pixel(30, 25), kRed);

    // A new modification time makes the next read decode the file again.
    setModified(path, stamp.addSecs(10));
    ASSERT_TRUE(picture.renderFromFile(raster, kTarget, path).ok());
    EXPECT_EQ(raster.pixel(30, 25), kBlue);
}

TEST(PictureFileTest, VanishedFileIsReportedAtEachRedraw)
{
    const QString path = save(solid(QSize(8, 8), Qt::red), QStringLiteral("p.jpg"));
    PictureFile picture;
    ASSERT_TRUE(picture.load(path).ok());
    ASSERT_TRUE(QFile::remove(path));
    // The second round makes sure the failure is reported again and not only the first time.
    for (int redraw = 0; redraw < 2; ++redraw) {
        DrawingRaster raster(QSize(64, 64));
        EXPECT_EQ(picture.renderFromFile(raster, kTarget, path).status(), Status::Unreadable);
        // A new raster starts at 0, so this shows that nothing was drawn, even though the picture
        // loaded earlier is still held in memory.
        EXPECT_EQ(raster.pixel(30, 25), 0u);
    }
    DrawingRaster raster;
    // An empty path gives NotDecoded and not Unreadable, so it has no report, while a vanished
    // file does.
    EXPECT_EQ(picture.renderFromFile(raster, kTarget, QString()).status(), Status::NotDecoded);
}

TEST(PictureFileTest, LargePicturesAreKeptJustLargeEnoughForTheBiggestTarget)
{
    // Each side is capped on its own, the width at 231 and the height at 181, without keeping the
    // proportions: 1200 x 100 becomes 231 x 100. A side below its cap stays as it is, so small
    // pictures are never enlarged.
    const struct { const char *name; QSize pixels; QSize kept; } cases[] = {
        {"big.jpg", {2400, 1600}, {231, 181}},
        {"wide.jpg", {1200, 100}, {231, 100}},
        {"small.jpg", {120, 90}, {120, 90}},
        {"big.gif", {400, 300}, {231, 181}},
        {"big.bmp", {300, 100}, {231, 100}},
        {"big.webp", {2400, 1600}, {231, 181}},
        {"small.webp", {120, 90}, {120, 90}},
    };
    for (const auto &c : cases) {
        const QString path = savePicture(solid(c.pixels, QColor(40, 80, 160)), QLatin1String(c.name));
        PictureFile picture;
        ASSERT_TRUE(picture.load(path).ok()) << c.name;
        // Shrinking the kept copy must not change the size reported for the file, from which the
        // himetric size follows.
        EXPECT_EQ(picture.pixelSize(), c.pixels) << c.name;
        EXPECT_EQ(picture.keptSize(), c.kept) << c.name;
        const quint32 colour = drawnColour(picture);
        // The tolerance of 3 allows for the lossy JPEG and WebP coding. Red is read from the low
        // byte and blue from bits 16 to 23.
        EXPECT_NEAR(int(colour & 0xFF), 40, 3) << c.name;
        EXPECT_NEAR(int((colour >> 16) & 0xFF), 160, 3) << c.name;
    }
}

TEST(PictureFileTest, TransparentPartsOfAWebpLeaveTheSurfaceAsItWas)
{
    // 60 x 20 is within the kept size and stays whole, while 900 x 300 exceeds it on both sides
    // and is scaled down, so transparency is checked with and without scaling.
    for (const QSize size : {QSize(60, 20), QSize(900, 300)}) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < size.height(); ++y)
            for (int x = size.width() / 2; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        const QString path = QDir(TestEnvironment::makeTempDir()).filePath(QStringLiteral("half.webp"));
        ASSERT_TRUE(image.save(path, "WEBP", 100)); // lossless
        PictureFile picture;
        ASSERT_TRUE(picture.load(path).ok()) << size.width();
        DrawingRaster raster(QSize(64, 64));
        raster.fill(QRect(0, 0, 64, 64), kBlue);
        // Both pictures have the 3 to 1 shape of this target, so the transparent half ends at x =
        // 30: the sample at x = 10 must keep the blue background and the one at x = 50 must be
        // red.
        picture.render(raster, QRect(0, 0, 60, 20));
        EXPECT_EQ(raster.pixel(10, 10), kBlue) << size.width();
        EXPECT_EQ(raster.pixel(50, 10), kRed) << size.width();
    }
}
