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

struct FormatName {
    LogoFileFormats::Format format;
    const char *extension;
};

constexpr FormatName kFormats[] = {
    {LogoFileFormats::Format::Logo, ".vtl"},         {LogoFileFormats::Format::Picture, ".vtp"},
    {LogoFileFormats::Format::OtaBitmap, ".otb"},    {LogoFileFormats::Format::OperatorLogo, ".nol"},
    {LogoFileFormats::Format::GroupGraphic, ".ngg"}, {LogoFileFormats::Format::LogoManager, ".nlm"},
    {LogoFileFormats::Format::Bmp, ".bmp"},          {LogoFileFormats::Format::Wbmp, ".wbmp"},
    {LogoFileFormats::Format::Png, ".png"},
};

bool isOwn(LogoFileFormats::Format format)
{
    return format == LogoFileFormats::Format::Logo || format == LogoFileFormats::Format::Picture;
}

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
    if (loaded.status == LogoFile::LoadStatus::WrongLength)
        return FormatResult::failure(QStringLiteral("not a %1 file: it must hold exactly %2 bytes (%3)")
                                         .arg(kindName(kind))
                                         .arg(BitString::length(kind))
                                         .arg(loaded.error));
    if (!loaded.loaded())
        return FormatResult::failure(QStringLiteral("the file cannot be read: %1").arg(loaded.error));
    return FormatResult::read(grid);
}


// The whole content of a regular file of at most the maximum size.
std::optional<QByteArray> readBytes(const QString &path, QString *error)
{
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
    if (bytes.size() > LogoFileFormats::kMaximumFileSize) {
        *error = QStringLiteral("oversized: the file holds more than %1 bytes").arg(LogoFileFormats::kMaximumFileSize);
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("the file cannot be read: %1").arg(file.errorString());
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<LogoFileFormats::Format> LogoFileFormats::formatOf(const QString &path)
{
    for (const FormatName &name : kFormats) {
        if (path.endsWith(QLatin1StringView(name.extension), Qt::CaseInsensitive))
            return name.format;
    }
    return std::nullopt;
}

QString LogoFileFormats::extension(Format format)
{
    for (const FormatName &name : kFormats) {
        if (name.format == format)
            return QString::fromLatin1(name.extension);
    }
    return {};
}

FormatResult LogoFileFormats::readFile(const QString &path)
{
    const std::optional<Format> format = formatOf(path);
    if (!format)
        return FormatResult::failure(QStringLiteral("the file's extension names no logo file format"));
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
    QString error;
    const std::optional<QByteArray> bytes = encodeFile(path, grid, network, &error);
    if (!bytes)
        return error;
    const QString failure = batch ? batch->add(path, *bytes) : AtomicFile::write(path, *bytes);
    return failure.isEmpty() ? QString() : QStringLiteral("the file cannot be written: %1").arg(failure);
}

std::optional<QByteArray> LogoFileFormats::encodeFile(const QString &path, const PixelGrid &grid,
                                                      std::optional<NetworkCode> network, QString *error)
{
    const std::optional<Format> format = formatOf(path);
    if (!format) {
        *error = QStringLiteral("the file's extension names no logo file format");
        return std::nullopt;
    }
    if (!isOwn(*format))
        return encode(*format, grid, network, error);
    const ImageKind kind = kindOfOwn(*format);
    if (grid.kind() != kind) {
        *error = QStringLiteral("a %1 file holds a %1, not a %2").arg(kindName(kind), kindName(grid.kind()));
        return std::nullopt;
    }
    return BitString::fromGrid(grid).toLatin1();
}

FormatResult LogoFileFormats::read(Format format, QByteArrayView bytes)
{
    switch (format) {
    case Format::OtaBitmap:
        return OtaBitmapFormat::read(bytes);
    case Format::OperatorLogo:
        return OperatorLogoFormat::read(bytes);
    case Format::GroupGraphic:
        return GroupGraphicFormat::read(bytes);
    case Format::LogoManager:
        return LogoManagerFormat::read(bytes);
    case Format::Bmp:
        return MonochromeBmpFormat::read(bytes);
    case Format::Wbmp:
        return WirelessBitmapFormat::read(bytes);
    case Format::Png:
        return PngFormat::read(bytes);
    case Format::Logo:
    case Format::Picture:
        break;
    }
    return FormatResult::failure(QStringLiteral("our own logo and picture files are read from their path"));
}

std::optional<QByteArray> LogoFileFormats::encode(Format format, const PixelGrid &grid,
                                                  std::optional<NetworkCode> network, QString *error)
{
    switch (format) {
    case Format::OtaBitmap:
        return OtaBitmapFormat::write(grid);
    case Format::OperatorLogo:
        if (!network) {
            *error = QStringLiteral("an operator logo file needs a network code (an MCC of 3 digits and an MNC of 2)");
            return std::nullopt;
        }
        if (!network->fitsLogo()) {
            *error = network->logoRefusal();
            return std::nullopt;
        }
        return OperatorLogoFormat::write(grid, *network);
    case Format::GroupGraphic:
        return GroupGraphicFormat::write(grid);
    case Format::LogoManager:
        return LogoManagerFormat::write(grid);
    case Format::Bmp:
        return MonochromeBmpFormat::write(grid);
    case Format::Wbmp:
        return WirelessBitmapFormat::write(grid);
    case Format::Png:
        return PngFormat::write(grid);
    case Format::Logo:
    case Format::Picture:
        break;
    }
    *error = QStringLiteral("our own logo and picture files are written to their path");
    return std::nullopt;
}
