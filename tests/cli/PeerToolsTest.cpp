// vantiro against the phone and image tools of other projects, where they are installed:
// files gammu's copybitmap and netpbm write are shown by vantiro with the same pixels, and
// the files vantiro writes are read back by those tools with the same pixels.

#include "tests/cli/CliFixtures.h"
#include "tests/cli/VantiroProgram.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace CliFixtures;

// An image of width x height at the top-left corner of a grid of its kind.
struct Sample
{
    const char *name;
    ImageKind kind;
    int width;
    int height;
    std::function<bool(int, int)> on; // row, column

    PixelGrid grid() const
    {
        PixelGrid grid(kind);
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
                if (on(row, col))
                    grid.set(row, col, PixelGrid::On);
        return grid;
    }
};

bool randomBit(int row, int col)
{
    return QRandomGenerator(quint32(row * 131 + col + 7)).bounded(2) == 1;
}

const Sample kSamples[] = {
    {"edges of a logo", ImageKind::Logo, 72, 14,
     [](int row, int col) { return row == 0 || row == 13 || col == 0 || col == 71; }},
    {"corners of a picture", ImageKind::Picture, 72, 28,
     [](int row, int col) { return (row == 0 || row == 27) && (col == 0 || col == 71); }},
    {"diagonal stripes", ImageKind::Logo, 72, 14, [](int row, int col) { return (row + 2 * col) % 5 == 0; }},
    {"random picture", ImageKind::Picture, 72, 28, randomBit},
    // Rows that end inside a byte, in an image smaller than the grid.
    {"random 5 x 3", ImageKind::Logo, 5, 3, randomBit},
};

// The output of a peer tool, which must succeed.
QByteArray runTool(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString()
                                     << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// The cells vantiro shows for a file, in the form of CliFixtures::cells.
QString shownCells(const QString &path)
{
    const VantiroRun run = VantiroProgram::run({QStringLiteral("show"), path});
    EXPECT_EQ(run.exitCode, 0) << path.toStdString() << ": " << run.err.toStdString();
    QString text;
    static const QRegularExpression row(QStringLiteral("^[#.]{72}$"));
    for (const QString &line : run.out.split(QLatin1Char('\n')))
        if (row.match(line).hasMatch())
            text += line + QLatin1Char('\n');
    return text;
}

// Our own file of the sample's grid, converted by vantiro into the extension's format.
QString ourFile(const QString &folder, const Sample &sample, const QString &extension)
{
    const bool logo = sample.kind == ImageKind::Logo;
    const QString source = writeBytes(folder, logo ? QStringLiteral("source.vtl") : QStringLiteral("source.vtp"),
                                      BitString::fromGrid(sample.grid()).toLatin1());
    const QString path = QDir(folder).filePath(QStringLiteral("ours.") + extension);
    const VantiroRun run = VantiroProgram::run({QStringLiteral("convert"), source, QStringLiteral("-o"), path,
                                                QStringLiteral("--country"), QStringLiteral("234"),
                                                QStringLiteral("--network"), QStringLiteral("15")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return path;
}

// The cells of text drawn with '#' for on and anything else for off, widened to the grid.
QString cellsOfDrawing(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        QString row(ImageKinds::kWidth, QLatin1Char('.'));
        for (qsizetype col = 0; col < line.size() && col < row.size(); ++col)
            if (line[col] == QLatin1Char('#'))
                row[col] = QLatin1Char('#');
        text += row + QLatin1Char('\n');
    }
    return text;
}

// The image gammu prints for a file: a line "..., width W, height H", then H rows of '#'
// and blanks.
QString gammuCells(const QString &path)
{
    const QStringList lines = QString::fromLocal8Bit(runTool(QStringLiteral("gammu"), {QStringLiteral("copybitmap"), path}))
                                  .split(QLatin1Char('\n'));
    static const QRegularExpression size(QStringLiteral("width (\\d+), height (\\d+)$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = size.match(lines[i]);
        if (match.hasMatch())
            return cellsOfDrawing(lines.mid(i + 1, match.captured(2).toInt()));
    }
    ADD_FAILURE() << "gammu printed no image for " << path.toStdString();
    return {};
}

// The cells of a plain PBM (1 is black) or PGM (dark below half the maximum).
QString cellsOfPlainPnm(const QByteArray &pnm)
{
    const QString text = QString::fromLatin1(pnm);
    const bool bitmap = text.startsWith(QLatin1String("P1"));
    EXPECT_TRUE(bitmap || text.startsWith(QLatin1String("P2"))) << text.left(20).toStdString();
    QStringList tokens = text.mid(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const int width = tokens.takeFirst().toInt();
    const int height = tokens.takeFirst().toInt();
    const int maximum = bitmap ? 1 : tokens.takeFirst().toInt();
    // A plain PBM may run its digits together.
    const QStringList values = bitmap ? tokens.join(QString()).split(QString(), Qt::SkipEmptyParts) : tokens;
    EXPECT_EQ(values.size(), qsizetype(width) * height);
    QStringList lines;
    for (int row = 0; row < height; ++row) {
        QString line;
        for (int col = 0; col < width; ++col) {
            const int value = values.value(qsizetype(row) * width + col).toInt();
            line += (bitmap ? value == 1 : value < (maximum + 1) / 2) ? QLatin1Char('#') : QLatin1Char(' ');
        }
        lines << line;
    }
    return cellsOfDrawing(lines);
}

// The sample as a plain PBM, 1 for black.
QByteArray plainPbm(const Sample &sample)
{
    QByteArray pbm = QStringLiteral("P1\n%1 %2\n").arg(sample.width).arg(sample.height).toLatin1();
    for (int row = 0; row < sample.height; ++row) {
        for (int col = 0; col < sample.width; ++col)
            pbm += sample.on(row, col) ? "1 " : "0 ";
        pbm += '\n';
    }
    return pbm;
}

// The sample as a logo manager file written from the published layout (an operator logo
// or a picture message), the source gammu converts into its other formats.
QByteArray logoManagerFile(const Sample &sample)
{
    QByteArray file("NLM ");
    for (const int field : {1, sample.kind == ImageKind::Logo ? 0 : 3, 0, sample.width, sample.height, 1})
        file += char(field);
    for (int row = 0; row < sample.height; ++row) {
        for (int byte = 0; byte * 8 < sample.width; ++byte) {
            int bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (byte * 8 + bit < sample.width && sample.on(row, byte * 8 + bit))
                    bits |= 0x80 >> bit;
            file += char(bits);
        }
    }
    return file;
}

bool installed(const QStringList &programs)
{
    for (const QString &program : programs)
        if (QStandardPaths::findExecutable(program).isEmpty())
            return false;
    return true;
}

// gammu's formats for a sample: operator logos and group graphics hold logos only.
QStringList gammuFormats(const Sample &sample)
{
    if (sample.kind == ImageKind::Picture)
        return {QStringLiteral("nlm"), QStringLiteral("bmp")};
    return {QStringLiteral("nol"), QStringLiteral("ngg"), QStringLiteral("nlm"), QStringLiteral("bmp")};
}

const QStringList kGammu = {QStringLiteral("gammu")};
const QStringList kNetpbm = {QStringLiteral("pbmtonokia"), QStringLiteral("ppmtobmp"), QStringLiteral("bmptopnm"),
                             QStringLiteral("pbmtowbmp"), QStringLiteral("wbmptopbm"), QStringLiteral("pnmtopng"),
                             QStringLiteral("pngtopam"), QStringLiteral("pamtopnm"), QStringLiteral("pnmtoplainpnm")};

} // namespace

TEST(PeerToolsTest, FilesGammuWritesShowTheirPixels)
{
    if (!installed(kGammu))
        GTEST_SKIP() << "gammu is not installed";
    const QString folder = TestEnvironment::makeTempDir();
    for (const Sample &sample : kSamples) {
        const QString source = writeBytes(folder, QStringLiteral("source.nlm"), logoManagerFile(sample));
        const QString type = sample.kind == ImageKind::Logo ? QStringLiteral("OPERATOR") : QStringLiteral("PICTURE");
        for (const QString &format : gammuFormats(sample)) {
            SCOPED_TRACE((QString::fromLatin1(sample.name) + QStringLiteral(", .") + format).toStdString());
            const QString peer = QDir(folder).filePath(QStringLiteral("gammu.") + format);
            QFile::remove(peer);
            runTool(QStringLiteral("gammu"), {QStringLiteral("copybitmap"), source, peer, type});
            EXPECT_EQ(shownCells(peer).toStdString(), cells(sample.grid()).toStdString());
        }
    }
}

TEST(PeerToolsTest, GammuReadsTheFilesVantiroWrites)
{
    if (!installed(kGammu))
        GTEST_SKIP() << "gammu is not installed";
    const QString folder = TestEnvironment::makeTempDir();
    for (const Sample &sample : kSamples) {
        for (const QString &format : gammuFormats(sample)) {
            SCOPED_TRACE((QString::fromLatin1(sample.name) + QStringLiteral(", .") + format).toStdString());
            EXPECT_EQ(gammuCells(ourFile(folder, sample, format)).toStdString(), cells(sample.grid()).toStdString());
        }
    }
}

TEST(PeerToolsTest, FilesNetpbmWritesShowTheirPixels)
{
    if (!installed(kNetpbm))
        GTEST_SKIP() << "netpbm is not installed";
    const QString folder = TestEnvironment::makeTempDir();
    const struct {
        const char *extension;
        QString program;
        QStringList options;
        bool logosOnly;
    } writers[] = {
        {"bmp", QStringLiteral("ppmtobmp"), {}, false},
        {"wbmp", QStringLiteral("pbmtowbmp"), {}, false},
        {"png", QStringLiteral("pnmtopng"), {}, false},
        // pbmtonokia leaves eight bytes after the pixels.
        {"nol", QStringLiteral("pbmtonokia"), {QStringLiteral("-fmt"), QStringLiteral("NOL")}, true},
        {"ngg", QStringLiteral("pbmtonokia"), {QStringLiteral("-fmt"), QStringLiteral("NGG")}, true},
    };
    for (const Sample &sample : kSamples) {
        for (const auto &writer : writers) {
            if (writer.logosOnly && sample.kind != ImageKind::Logo)
                continue;
            SCOPED_TRACE((QString::fromLatin1(sample.name) + QStringLiteral(", .") + writer.extension).toStdString());
            const QString peer = writeBytes(folder, QStringLiteral("netpbm.") + writer.extension,
                                            runTool(writer.program, writer.options, plainPbm(sample)));
            EXPECT_EQ(shownCells(peer).toStdString(), cells(sample.grid()).toStdString());
        }
    }
}

TEST(PeerToolsTest, NetpbmReadsTheFilesVantiroWrites)
{
    if (!installed(kNetpbm))
        GTEST_SKIP() << "netpbm is not installed";
    const QString folder = TestEnvironment::makeTempDir();
    const struct {
        const char *extension;
        QStringList readers; // a pipeline, each reading the one before
    } formats[] = {
        {"bmp", {QStringLiteral("bmptopnm")}},
        {"wbmp", {QStringLiteral("wbmptopbm")}},
        {"png", {QStringLiteral("pngtopam"), QStringLiteral("pamtopnm")}},
    };
    for (const Sample &sample : kSamples) {
        for (const auto &format : formats) {
            SCOPED_TRACE((QString::fromLatin1(sample.name) + QStringLiteral(", .") + format.extension).toStdString());
            QFile file(ourFile(folder, sample, QString::fromLatin1(format.extension)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray image = file.readAll();
            for (const QString &reader : format.readers + QStringList{QStringLiteral("pnmtoplainpnm")})
                image = runTool(reader, {}, image);
            EXPECT_EQ(cellsOfPlainPnm(image).toStdString(), cells(sample.grid()).toStdString());
        }
    }
}
