/*
 * Reads and writes logo and picture files by looking up the path's extension in one table. Reading
 * goes from formatOf() either to readOwn(), for our own formats, or through readBytes() to the
 * reader in the table. Writing first turns the whole grid into bytes in encodeFile(), and only
 * then does writeFile() hand them to the disk or to a batch, so a refused grid touches no file.
 * Errors travel back as readable text, and an empty string from writeFile() means success.
 */
#include "editor/import/LogoFileFormats.h"

#include "bitmap/BitString.h"
#include "bitmap/formats/GroupGraphicFormat.h"
#include "bitmap/formats/LogoManagerFormat.h"
#include "bitmap/formats/MonochromeBmpFormat.h"
#include "bitmap/formats/OperatorLogoFormat.h"
#include "bitmap/formats/OtaBitmapFormat.h"
#include "editor/import/PngFormat.h"
#include "bitmap/formats/WirelessBitmapFormat.h"
#include "editor/model/LogoFile.h"
#include "platform/files/AtomicBatch.h"
#include "platform/files/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

using Format = LogoFileFormats::Format;
using Holds = LogoFileFormats::Holds;

// A writer that needs no network.
template <QByteArray (*write)(const PixelGrid &)>
Result<QByteArray> plain(const PixelGrid &grid, const std::optional<NetworkCode> &)
{
    // The format's write function is a template argument, so each instance is an ordinary function
    // whose address fits Writer. The network is dropped and this step cannot fail.
    return Result<QByteArray>::success(write(grid));
}

Result<QByteArray> operatorLogo(const PixelGrid &grid, const std::optional<NetworkCode> &network)
{
    // Both checks must come before the write, which dereferences the optional.
    if (!network)
        return Result<QByteArray>::failure(
            QStringLiteral("an operator logo file needs a network code (an MCC of 3 digits and an MNC of 2)"));
    if (!network->fitsLogo())
        return Result<QByteArray>::failure(network->logoRefusal());
    return Result<QByteArray>::success(OperatorLogoFormat::write(grid, *network));
}

// PngFormat::read also takes a threshold and so does not match Reader. This wrapper has the right
// signature and leaves the threshold at its default.
FormatResult png(QByteArrayView bytes)
{
    return PngFormat::read(bytes);
}

// A null reader is what marks a format as our own, so reader and writer must be null together.
// Every Format needs a row here, since entry() has no answer for a missing one. The dot in each
// extension matters to the suffix match: "a.wbmp" ends in "bmp" but not in ".bmp", so the order of
// those two rows does not.
constexpr LogoFileFormats::Entry kFormats[] = {
    {Format::Logo, ".vtl", "Vantiro logo files", Holds::Logos, nullptr, nullptr},
    {Format::Picture, ".vtp", "Vantiro picture files", Holds::Pictures, nullptr, nullptr},
    {Format::OtaBitmap, ".otb", "Over-the-air bitmaps", Holds::Both, OtaBitmapFormat::read,
     plain<OtaBitmapFormat::write>},
    {Format::OperatorLogo, ".nol", "Operator logos", Holds::Logos, OperatorLogoFormat::read, operatorLogo},
    {Format::GroupGraphic, ".ngg", "Group graphics", Holds::Both, GroupGraphicFormat::read,
     plain<GroupGraphicFormat::write>},
    {Format::LogoManager, ".nlm", "Logo manager files", Holds::Both, LogoManagerFormat::read,
     plain<LogoManagerFormat::write>},
    {Format::Bmp, ".bmp", "1-bit bitmaps", Holds::Both, MonochromeBmpFormat::read, plain<MonochromeBmpFormat::write>},
    {Format::Wbmp, ".wbmp", "Wireless bitmaps", Holds::Both, WirelessBitmapFormat::read,
     plain<WirelessBitmapFormat::write>},
    {Format::Png, ".png", "PNG images", Holds::Both, png, plain<PngFormat::write>},
};

// Meaningful only after isOwn() has said yes: any format other than Logo comes out as Picture.
ImageKind kindOfOwn(LogoFileFormats::Format format)
{
    return format == LogoFileFormats::Format::Logo ? ImageKind::Logo : ImageKind::Picture;
}

QString kindName(ImageKind kind)
{
    return kind == ImageKind::Logo ? QStringLiteral("logo") : QStringLiteral("picture");
}

FormatResult readOwn(const QString &path, ImageKind kind)
{
    PixelGrid grid(kind);
    const LogoFile::LoadResult loaded = LogoFile::load(path, grid);
    // Tested ahead of the general failure so that the message can name the exact length the kind
    // requires.
    if (loaded.status == LogoFile::LoadStatus::WrongLength)
        return FormatResult::failure(QStringLiteral("not a %1 file: it must hold exactly %2 bytes (%3)")
                                         .arg(kindName(kind))
                                         .arg(BitString::length(kind))
                                         .arg(loaded.error));
    if (!loaded.loaded())
        return FormatResult::failure(QStringLiteral("the file cannot be read: %1").arg(loaded.error));
    return FormatResult::success({grid, std::nullopt});
}


// The whole content of a regular file of at most the maximum size.
std::optional<QByteArray> readBytes(const QString &path, QString *error)
{
    // The type is checked before opening, because opening a FIFO could block until something
    // writes to it. The error text is set only when nothing is returned.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        *error = QStringLiteral("the file cannot be read: %1").arg(info.exists() ? QStringLiteral("not a regular file")
                                                                                 : QStringLiteral("no such file"));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the file cannot be read: %1").arg(file.errorString());
        return std::nullopt;
    }
    // One byte more than allowed shows a file that is too large, whatever its size said.
    const QByteArray bytes = file.read(LogoFileFormats::kMaximumFileSize + 1);
    // The limit is 1048576 bytes: a file of exactly that size passes, while a larger one yields
    // 1048577 bytes here and is refused without reading the rest.
    if (bytes.size() > LogoFileFormats::kMaximumFileSize) {
        *error = QStringLiteral("oversized: the file holds more than %1 bytes").arg(LogoFileFormats::kMaximumFileSize);
        return std::nullopt;
    }
    // read() returns only the bytes it got, so an error midway would look like a shorter file. The
    // device's error state tells the two apart.
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("the file cannot be read: %1").arg(file.errorString());
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::span<const LogoFileFormats::Entry> LogoFileFormats::formats()
{
    // The span points at the static table, so it stays valid for the whole run.
    return kFormats;
}

const LogoFileFormats::Entry &LogoFileFormats::entry(Format format)
{
    for (const Entry &entry : kFormats) {
        if (entry.format == format)
            return entry;
    }
    // Reached only by a Format without a row in the table, which is undefined behaviour rather
    // than a reported error.
    Q_UNREACHABLE();
}

bool LogoFileFormats::holds(Format format, ImageKind kind)
{
    const Holds holds = entry(format).holds;
    // For a format of one kind the two comparisons must agree. Pictures with a picture gives false
    // == false, so true; Logos with a picture gives true == false, so false.
    return holds == Holds::Both || (holds == Holds::Logos) == (kind == ImageKind::Logo);
}

bool LogoFileFormats::isOwn(Format format)
{
    return entry(format).read == nullptr;
}

std::optional<LogoFileFormats::Format> LogoFileFormats::formatOf(const QString &path)
{
    for (const Entry &entry : kFormats) {
        // Only the end of the path is compared, ignoring case, so "LOGO.OTB" gives OtaBitmap. The
        // file need not exist, which lets the same lookup serve writing.
        if (path.endsWith(QLatin1StringView(entry.extension), Qt::CaseInsensitive))
            return entry.format;
    }
    return std::nullopt;
}

QString LogoFileFormats::extension(Format format)
{
    return QString::fromLatin1(entry(format).extension);
}

FormatResult LogoFileFormats::readFile(const QString &path)
{
    const std::optional<Format> format = formatOf(path);
    if (!format)
        return FormatResult::failure(QStringLiteral("the file's extension names no logo file format"));
    // Our own formats must branch off here, because read() has no reader for them and would
    // refuse.
    if (isOwn(*format))
        return readOwn(path, kindOfOwn(*format));
    QString error;
    const std::optional<QByteArray> bytes = readBytes(path, &error);
    if (!bytes)
        return FormatResult::failure(error);
    return read(*format, *bytes);
}

QString LogoFileFormats::writeFile(const QString &path, const PixelGrid &grid, std::optional<NetworkCode> network,
                                   AtomicBatch *batch)
{
    const Result<QByteArray> bytes = encodeFile(path, grid, network);
    if (!bytes)
        return bytes.message();
    // With a batch, success means only that the file was added; it appears at its path when the
    // batch is committed.
    const QString failure = batch ? batch->add(path, bytes.value()) : AtomicFile::write(path, bytes.value());
    return failure.isEmpty() ? QString() : QStringLiteral("the file cannot be written: %1").arg(failure);
}

Result<QByteArray> LogoFileFormats::encodeFile(const QString &path, const PixelGrid &grid,
                                               std::optional<NetworkCode> network)
{
    const std::optional<Format> format = formatOf(path);
    if (!format)
        return Result<QByteArray>::failure(QStringLiteral("the file's extension names no logo file format"));
    if (!isOwn(*format))
        return encode(*format, grid, network);
    const ImageKind kind = kindOfOwn(*format);
    // The bit string's length depends on the kind, so a grid of the other kind would give a file
    // that readOwn() rejects for its length.
    if (grid.kind() != kind)
        return Result<QByteArray>::failure(
            QStringLiteral("a %1 file holds a %1, not a %2").arg(kindName(kind), kindName(grid.kind())));
    return Result<QByteArray>::success(BitString::fromGrid(grid).toLatin1());
}

FormatResult LogoFileFormats::read(Format format, QByteArrayView bytes)
{
    // The null test keeps our own formats from calling through a null pointer; they end in the
    // failure below.
    if (const Reader reader = entry(format).read)
        return reader(bytes);
    return FormatResult::failure(QStringLiteral("our own logo and picture files are read from their path"));
}

Result<QByteArray> LogoFileFormats::encode(Format format, const PixelGrid &grid, std::optional<NetworkCode> network)
{
    if (const Writer writer = entry(format).write)
        return writer(grid, network);
    return Result<QByteArray>::failure(QStringLiteral("our own logo and picture files are written to their path"));
}
