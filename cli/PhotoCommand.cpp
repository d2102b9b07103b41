#include "cli/PhotoCommand.h"

#include "cli/CommandLine.h"
#include "cli/ConvertOptions.h"
#include "editor/model/ImageDocument.h"
#include "editor/model/LogoFile.h"
#include "editor/photo/PhotoConversion.h"

#include <algorithm>

namespace {

// Names that no logo file format takes: a file named so is converted as a picture.
const QStringList kPhotoExtensions = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".jpe"),
                                      QStringLiteral(".jfif")};

bool namedAsPhoto(const QString &path)
{
    return std::any_of(kPhotoExtensions.cbegin(), kPhotoExtensions.cend(),
                       [&](const QString &extension) { return path.endsWith(extension, Qt::CaseInsensitive); });
}

} // namespace

std::optional<int> PhotoCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    const ConvertOptions options;
    options.addTo(parser);
    ConversionRequest request;
    if (!parser.parse(QStringList{QStringLiteral("convert")} + arguments) || !options.read(parser, request).isEmpty())
        return std::nullopt;
    const QStringList inputs = parser.positionalArguments();
    const QString output = parser.value(options.output);
    const ImageKind kind = request.kind.value_or(ImageKind::Logo);
    if (inputs.size() != 1 || !namedAsPhoto(inputs.first()) || request.needsPicture()
        || ConvertOptions::namesFolder(output) || !output.endsWith(LogoFile::extension(kind), Qt::CaseInsensitive))
        return std::nullopt;

    const std::optional<PixelGrid> grid = PhotoConversion::convert(inputs.first(), kind, request.acceptCutShort);
    if (!grid)
        return std::nullopt;
    ImageDocument document;
    document.switchKind(kind);
    document.rewrite(kind, [&](PixelGrid &cells) { cells.copyFrom(*grid); });
    request.finish(document);
    if (!LogoFile::save(output, document.currentGrid()).written)
        return std::nullopt;
    return CommandLine::kSucceeded;
}
