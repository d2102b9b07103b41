/*
 * Converts files named as JPEGs into logo or picture files, or returns an empty optional so that
 * the conversion commands can take the same arguments. PhotoCommand::run parses the options and
 * turns down what falls outside this path, then hands one file to convertOne or several to
 * convertMany. Both get their pixels from converted(), which decodes the photo and applies the
 * requested edits.
 */
#include "cli/PhotoCommand.h"

#include "cli/BatchConversion.h"
#include "cli/CommandLine.h"
#include "cli/ConvertOptions.h"
#include "editor/model/ImageDocument.h"
#include "editor/model/LogoFile.h"
#include "editor/photo/PhotoConversion.h"
#include "platform/files/AtomicBatch.h"

#include <QDir>
#include <QThread>

#include <algorithm>

#include <unistd.h>

namespace {

// Names that no logo file format takes: a file named so is converted as a picture.
const QStringList kPhotoExtensions = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".jpe"),
                                      QStringLiteral(".jfif")};

bool namedAsPhoto(const QString &path)
{
    return std::any_of(kPhotoExtensions.cbegin(), kPhotoExtensions.cend(),
                       [&](const QString &extension) { return path.endsWith(extension, Qt::CaseInsensitive); });
}

// The grid the request asks for of the photo at input, or nothing when the conversion
// commands must convert it.
std::optional<PixelGrid> converted(const QString &input, const ConversionRequest &request, int decodeThreads)
{
    const ImageKind kind = request.kind.value_or(ImageKind::Logo);
    const std::optional<PixelGrid> grid = PhotoConversion::convert(input, kind, request.acceptCutShort, decodeThreads);
    if (!grid)
        return std::nullopt;
    // The grid goes through a document because finish() applies the request's edits to one. The
    // kind is switched first, so that the rewrite fills the grid of the requested kind.
    ImageDocument document;
    document.switchKind(kind);
    document.rewrite(kind, [&](PixelGrid &cells) { cells.copyFrom(*grid); });
    request.finish(document);
    return document.currentGrid();
}

std::optional<int> convertOne(const QString &input, const QString &output, const ConversionRequest &request)
{
    // A single photo may use every core for decoding; in a batch the runner hands each conversion
    // its thread count instead.
    const std::optional<PixelGrid> grid = converted(input, request, QThread::idealThreadCount());
    if (!grid || !LogoFile::save(output, *grid).written)
        return std::nullopt;
    return CommandLine::kSucceeded;
}

// Several photos into a folder, each under its own name with the extension given. Not on a
// terminal: the lines of progress there are the conversion commands', which would repeat them
// after a photo they must convert.
std::optional<int> convertMany(const QStringList &inputs, const QString &folder, const QString &extension,
                               const ConversionRequest &request)
{
    QStringList outputs;
    // The order matters: the folder is created last, so that a run turned down for its terminal or
    // its output names leaves no new folder behind.
    if (isatty(STDOUT_FILENO) || !ConvertOptions::outputsInFolder(inputs, folder, extension, outputs).isEmpty()
        || !QDir().mkpath(folder))
        return std::nullopt;
    const auto convert = [&](const QString &input, const QString &output, AtomicBatch &batch, int decodeThreads) {
        const std::optional<PixelGrid> grid = converted(input, request, decodeThreads);
        return grid ? batch.add(output, LogoFile::bytes(*grid)) : QStringLiteral("left to the conversion commands");
    };
    switch (BatchConversion::run(inputs, outputs, convert, BatchConversion::Failures::Declined)) {
    case BatchConversion::Outcome::AllWritten:
        return CommandLine::kSucceeded;
    // Answered with a status rather than an empty optional, so this outcome is final and the
    // conversion commands do not run the batch again.
    case BatchConversion::Outcome::SomeFailed:
        return CommandLine::kFailed;
    case BatchConversion::Outcome::Declined:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> PhotoCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    const ConvertOptions options;
    options.addTo(parser);
    ConversionRequest request;
    // QCommandLineParser skips the first entry as the program's name, so "convert" is put there to
    // keep the first real argument from being lost.
    if (!parser.parse(QStringList{QStringLiteral("convert")} + arguments) || !options.read(parser, request).isEmpty())
        return std::nullopt;
    const QStringList inputs = parser.positionalArguments();
    const QString output = parser.value(options.output);
    const QString extension = LogoFile::extension(request.kind.value_or(ImageKind::Logo));
    // The empty list is tested by itself because all_of is true for no elements.
    if (inputs.isEmpty() || !std::all_of(inputs.cbegin(), inputs.cend(), namedAsPhoto) || request.needsPicture())
        return std::nullopt;
    if (!ConvertOptions::namesFolder(output)) {
        if (inputs.size() != 1 || !output.endsWith(extension, Qt::CaseInsensitive))
            return std::nullopt;
        return convertOne(inputs.first(), output, request);
    }
    // The format is compared without its dot and in any case: if the extension were ".abc", then
    // "abc", ".abc" and ".ABC" would all pass, the last going on as "ABC". Any other format is
    // left to the conversion commands.
    QString format = parser.isSet(options.format) ? parser.value(options.format) : extension.mid(1);
    if (format.startsWith(QLatin1Char('.')))
        format.remove(0, 1);
    if (format.compare(extension.mid(1), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return convertMany(inputs, output, format, request);
}
