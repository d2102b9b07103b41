/*
 * Runs the convert command from its argument list to an exit status. The arguments are parsed into
 * one request, which then applies unchanged to each input. A single input with a plain file name
 * as output is converted directly; otherwise the output has to name a folder, one output path is
 * worked out per input, and the pairs go to the batch runner. Errors in the arguments are reported
 * before a conversion starts.
 */
#include "cli/ConvertCommand.h"

#include "cli/BatchConversion.h"
#include "cli/CommandLine.h"
#include "cli/ConvertOptions.h"
#include "cli/FileConversion.h"
#include "editor/import/LogoFileFormats.h"
#include "editor/import/PictureFile.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString kDescription = QStringLiteral(
    "Converts pictures into logo or picture files with the editor's own conversion, and logo files from one\n"
    "format into another. Without options a picture becomes what Open Image gives: an operator logo at the\n"
    "automatic threshold of the whole picture. The format of OUT follows its extension (see Formats below).\n"
    "A .png or .bmp input is a logo file when it holds a 1-bit image that fits and no option asks for a\n"
    "conversion; any other is converted as a picture. With several inputs, OUT is a folder (ending in /)\n"
    "and the files are converted in parallel, each under its own name with the extension of --format. OUT\n"
    "is replaced whole or not at all; a symbolic link, FIFO, device or folder there is refused, and so is\n"
    "another user's file in a shared sticky folder such as /tmp.");

QString holdsText(LogoFileFormats::Holds holds)
{
    // Both leaves the switch and shares the return below it, which also gives the function a
    // result on every path.
    switch (holds) {
    case LogoFileFormats::Holds::Logos:
        return QStringLiteral("logos");
    case LogoFileFormats::Holds::Pictures:
        return QStringLiteral("pictures");
    case LogoFileFormats::Holds::Both:
        break;
    }
    return QStringLiteral("logos and pictures");
}

// The description followed by one line a logo file format: its extension, what it is and
// the kinds it holds.
QString description()
{
    // The list is built from the format table, so a format added there shows up in the help
    // without a change here. Extensions are padded to five characters to line up the descriptions:
    // "vtl" gets two spaces.
    QString text = kDescription + QStringLiteral("\n\nFormats:");
    for (const LogoFileFormats::Entry &entry : LogoFileFormats::formats())
        text += QStringLiteral("\n  %1  %2 (%3)")
                    .arg(QString::fromLatin1(entry.extension).leftJustified(5),
                         QString::fromLatin1(entry.description), holdsText(entry.holds));
    return text;
}

// The output of each input in the folder, or the reason there is none.
QString folderOutputs(const QStringList &inputs, const QString &folder, const QString &extension, QStringList &outputs)
{
    // The extension is tested by way of a made-up file name, "x.vtl" for "vtl", because formatOf
    // takes a file name. Testing it before mkpath means a mistyped --format creates no folder.
    if (!LogoFileFormats::formatOf(QStringLiteral("x.") + extension))
        return QStringLiteral("--format: \"%1\" names no logo or picture file format").arg(extension);
    // mkpath also creates missing parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return QStringLiteral("%1: the folder cannot be created").arg(folder);
    return ConvertOptions::outputsInFolder(inputs, folder, extension, outputs);
}

} // namespace

int ConvertCommand::run(const QStringList &arguments)
{
    CommandLine command(QStringLiteral("convert"), description(),
                        QStringLiteral("PICTURE... -o OUT [options]"));
    // The same option objects serve to register the options and to look up their values, so they
    // have to live until the last parser.value call below.
    const ConvertOptions options;
    options.addTo(command.parser());
    command.parser().addPositionalArgument(QStringLiteral("PICTURE"), QStringLiteral("Pictures or logo files to convert."));
    if (!command.parse(arguments))
        return command.status();

    const QCommandLineParser &parser = command.parser();
    const QStringList inputs = parser.positionalArguments();
    const QString output = parser.value(options.output);
    if (inputs.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro convert: give the file to convert"));
    if (output.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro convert: give the output with -o OUT"));
    ConversionRequest request;
    if (const QString error = options.read(parser, request); !error.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro convert: ") + error);

    // One input with a folder as output skips this branch and is handled as a batch of one, so it
    // gets its name from the input.
    if (inputs.size() == 1 && !ConvertOptions::namesFolder(output)) {
        const QString error = FileConversion::run(inputs.first(), output, request);
        return error.isEmpty() ? CommandLine::kSucceeded : CommandLine::fail(error);
    }
    if (!ConvertOptions::namesFolder(output))
        return CommandLine::fail(QStringLiteral("vantiro convert: several inputs need a folder: -o DIR/, not %1").arg(output));
    // With no kind given the comparison is false, so the extension falls back to vtl.
    QString extension = request.kind == ImageKind::Picture ? QStringLiteral("vtp") : QStringLiteral("vtl");
    // One leading dot is dropped, so ".png" and "png" both give "png"; outputsInFolder puts its
    // own dot before the extension.
    if (parser.isSet(options.format))
        extension = parser.value(options.format).remove(QRegularExpression(QStringLiteral("^\\.")));
    QStringList outputs;
    if (const QString error = folderOutputs(inputs, output, extension, outputs); !error.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro convert: ") + error);
    // Runs for several files in parallel and shares the request by reference, so it must only read
    // it. The decode thread count is set on each call, before the picture is opened, because the
    // batch runner decides it.
    const auto convertOne = [&](const QString &input, const QString &out, AtomicBatch &batch, int decodeThreads) {
        PictureFile::setDecodeThreads(decodeThreads);
        return FileConversion::run(input, out, request, &batch);
    };
    // A single file that was not written makes the exit status a failure, even when others were.
    return BatchConversion::run(inputs, outputs, convertOne, BatchConversion::Failures::Reported)
            == BatchConversion::Outcome::AllWritten
        ? CommandLine::kSucceeded
        : CommandLine::kFailed;
}
