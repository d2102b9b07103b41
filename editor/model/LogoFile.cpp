/*
 * Moves a grid to and from its bit string on disk. Saving hands the whole string to AtomicFile and
 * turns any error text into a report. Loading checks the path, then the size, then the bytes
 * actually read, and only after all three pass does fill() touch the caller's grid. Each failed
 * check returns through failure(), which picks the report from the status.
 */
#include "editor/model/LogoFile.h"

#include "bitmap/BitString.h"
#include "bitmap/PixelGrid.h"
#include "platform/files/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

QString LogoFile::extension(ImageKind kind)
{
    return kind == ImageKind::Logo ? QStringLiteral(".vtl") : QStringLiteral(".vtp");
}

LogoFile::SaveResult LogoFile::save(const QString &path, const PixelGrid &grid)
{
    SaveResult result;
    result.path = path;
    result.error = AtomicFile::write(path, bytes(grid));
    // An empty error text is the success signal, so written and error cannot disagree.
    result.written = result.error.isEmpty();
    if (!result.written) {
        result.report = FileReport{QStringLiteral("Write Image Error"),
                                              QStringLiteral("The image file could not be written: %1 (%2)")
                                                  .arg(result.path, result.error)};
    }
    return result;
}

QByteArray LogoFile::bytes(const PixelGrid &grid)
{
    return BitString::fromGrid(grid).toLatin1();
}

LogoFile::LoadResult LogoFile::load(const QString &path, PixelGrid &grid)
{
    const QFileInfo info(path);
    // Only regular files are opened: a directory has no content and opening a FIFO would
    // wait for a writer.
    if (!info.exists())
        return failure(LoadStatus::Unreadable, QStringLiteral("no such file"));
    if (!info.isFile())
        return failure(LoadStatus::Unreadable, QStringLiteral("not a regular file"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(LoadStatus::Unreadable, file.errorString());
    // The length is the header plus one byte per cell: 32 + 72 x 14 = 1040 for a logo, 32 + 72 x
    // 28 = 2048 for a picture. The grid's kind decides which is accepted, so a picture file is
    // refused for a logo grid.
    const qint64 expected = BitString::length(grid.kind());
    if (file.size() != expected)
        return failure(LoadStatus::WrongLength, QStringLiteral("%1 bytes").arg(file.size()));
    // One byte more than needed shows a file that grew since its size was taken.
    const QByteArray bytes = file.read(expected + 1);
    if (bytes.size() != expected)
        return failure(LoadStatus::WrongLength, QStringLiteral("%1 bytes read").arg(bytes.size()));

    LoadResult result;
    result.status = LoadStatus::Loaded;
    result.strayBytes = fill(grid, bytes);
    result.statusText = grid.kind() == ImageKind::Logo ? QStringLiteral("Logo Loaded from file")
                                                       : QStringLiteral("Picture Loaded from file");
    return result;
}

LogoFile::LoadResult LogoFile::failure(LoadStatus status, const QString &error)
{
    LoadResult result;
    result.status = status;
    result.error = error;
    // The detailed error stays in the result for diagnostics; the report shown to the user carries
    // a general message instead.
    result.report = status == LoadStatus::WrongLength
                        ? FileReport::notAnImageFile()
                        : FileReport::readError(
                              QStringLiteral("The image file specified could not be opened for reading"));
    return result;
}

// Returns how many pixel bytes were neither "0" nor "1".
int LogoFile::fill(PixelGrid &grid, const QByteArray &bytes)
{
    int stray = 0;
    // Cells follow the header row by row, so in a 72-wide grid row 1, column 0 is byte 32 + 72 =
    // 104. The unchecked walk relies on load() having verified the length.
    qsizetype next = BitString::kHeaderLength;
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col) {
            const char byte = bytes.at(next++);
            if (byte != '0' && byte != '1')
                ++stray;
            // A stray byte such as "x" is counted but still turns its cell on.
            grid.set(row, col, byte == '0' ? PixelGrid::OffColour : PixelGrid::On);
        }
    }
    return stray;
}
