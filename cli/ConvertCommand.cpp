#include "cli/ConvertCommand.h"

#include "cli/BatchConversion.h"
#include "cli/CommandLine.h"
#include "cli/FileConversion.h"
#include "cli/NetworkOptions.h"
#include "editor/import/LogoFileFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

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
    QString text = kDescription + QStringLiteral("\n\nFormats:");
    for (const LogoFileFormats::Entry &entry : LogoFileFormats::formats())
        text += QStringLiteral("\n  %1  %2 (%3)")
                    .arg(QString::fromLatin1(entry.extension).leftJustified(5),
                         QString::fromLatin1(entry.description), holdsText(entry.holds));
    return text;
}

// Reads "a,b,..." of exactly count integers, each at least minimum.
std::optional<QList<int>> numbers(const QString &text, qsizetype count, int minimum)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count)
        return std::nullopt;
    QList<int> values;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok || value < minimum)
            return std::nullopt;
        values.append(value);
    }
    return values;
}

std::optional<MoveDirection> direction(const QString &name)
{
    static const QHash<QString, MoveDirection> names = {{QStringLiteral("left"), MoveDirection::Left},
                                                        {QStringLiteral("right"), MoveDirection::Right},
                                                        {QStringLiteral("up"), MoveDirection::Up},
                                                        {QStringLiteral("down"), MoveDirection::Down}};
    const auto found = names.constFind(name.trimmed().toLower());
    return found == names.cend() ? std::nullopt : std::optional(*found);
}

struct Options
{
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The file to write, or the folder (ending in /) for several inputs."),
                              QStringLiteral("OUT")};
    QCommandLineOption kind{QStringLiteral("kind"), QStringLiteral("logo (72 x 14, the default) or picture (72 x 28)."),
                            QStringLiteral("logo|picture")};
    QCommandLineOption threshold{QStringLiteral("threshold"),
                                 QStringLiteral("The threshold 0..255 of the conversion, or auto (the default)."),
                                 QStringLiteral("N|auto")};
    QCommandLineOption clip{QStringLiteral("clip"),
                            QStringLiteral("Take only the part W x H at X,Y of the picture as the source view shows it, "
                                           "as a click in clip mode does."),
                            QStringLiteral("X,Y,W,H")};
    QCommandLineOption stretch{QStringLiteral("stretch"),
                               QStringLiteral("Stretch the source view to W x H pixels before a clip (2..230, 2..181)."),
                               QStringLiteral("W,H")};
    QCommandLineOption move{QStringLiteral("move"),
                            QStringLiteral("Move the image by one cell; repeat it or give several, comma-separated."),
                            QStringLiteral("left|right|up|down")};
    QCommandLineOption invert{QStringLiteral("invert"), QStringLiteral("Invert the image.")};
    QCommandLineOption acceptTruncated{QStringLiteral("accept-truncated"),
                                       QStringLiteral("Convert a picture whose file ends early from the part it holds, "
                                                      "instead of refusing it.")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("The extension of the files written into a folder (vtl, or vtp for pictures)."),
                              QStringLiteral("EXT")};
    NetworkOptions network;

    void addTo(QCommandLineParser &parser) const
    {
        parser.addOptions({output, kind, threshold, clip, stretch, move, invert, acceptTruncated, format});
        network.addTo(parser);
    }
};

// The request the options describe, or the reason they do not describe one.
QString readRequest(const QCommandLineParser &parser, const Options &options, ConversionRequest &request)
{
    if (parser.isSet(options.kind)) {
        const QString kind = parser.value(options.kind).toLower();
        if (kind != QLatin1String("logo") && kind != QLatin1String("picture"))
            return QStringLiteral("--kind takes logo or picture, not \"%1\"").arg(parser.value(options.kind));
        request.kind = kind == QLatin1String("logo") ? ImageKind::Logo : ImageKind::Picture;
    }
    if (parser.isSet(options.threshold) && parser.value(options.threshold).toLower() != QLatin1String("auto")) {
        const auto value = numbers(parser.value(options.threshold), 1, 0);
        if (!value || value->first() > 255)
            return QStringLiteral("--threshold takes a number 0..255 or auto, not \"%1\"").arg(parser.value(options.threshold));
        request.threshold = value->first();
    }
    if (parser.isSet(options.clip)) {
        const auto value = numbers(parser.value(options.clip), 4, 0);
        if (!value || (*value)[2] < 1 || (*value)[3] < 1)
            return QStringLiteral("--clip takes X,Y,W,H with W and H at least 1, not \"%1\"").arg(parser.value(options.clip));
        request.clip = QRect((*value)[0], (*value)[1], (*value)[2], (*value)[3]);
    }
    if (parser.isSet(options.stretch)) {
        const auto value = numbers(parser.value(options.stretch), 2, 1);
        if (!value)
            return QStringLiteral("--stretch takes W,H, not \"%1\"").arg(parser.value(options.stretch));
        request.stretch = QSize((*value)[0], (*value)[1]);
    }
    for (const QString &value : parser.values(options.move)) {
        for (const QString &name : value.split(QLatin1Char(','))) {
            const std::optional<MoveDirection> move = direction(name);
            if (!move)
                return QStringLiteral("--move takes left, right, up or down, not \"%1\"").arg(name);
            request.moves.push_back(*move);
        }
    }
    request.invert = parser.isSet(options.invert);
    request.acceptCutShort = parser.isSet(options.acceptTruncated);
    return options.network.read(parser, request.network);
}

// A link is not followed into a folder unless the name ends in "/": without it, the output
// is the link itself, which is refused.
bool namesFolder(const QString &output)
{
    const QFileInfo info(output);
    return output.endsWith(QLatin1Char('/')) || (info.isDir() && !info.isSymLink());
}

// The output of each input in the folder, or the reason there is none.
QString folderOutputs(const QStringList &inputs, const QString &folder, const QString &extension, QStringList &outputs)
{
    if (!LogoFileFormats::formatOf(QStringLiteral("x.") + extension))
        return QStringLiteral("--format: \"%1\" names no logo or picture file format").arg(extension);
    if (!QDir().mkpath(folder))
        return QStringLiteral("%1: the folder cannot be created").arg(folder);
    QSet<QString> taken;
    for (const QString &input : inputs) {
        const QString output = QDir(folder).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') + extension);
        if (taken.contains(output))
            return QStringLiteral("%1 would be written twice: two inputs have the same name").arg(output);
        taken.insert(output);
        outputs.append(output);
    }
    return QString();
}

} // namespace

int ConvertCommand::run(const QStringList &arguments)
{
    CommandLine command(QStringLiteral("convert"), description(),
                        QStringLiteral("PICTURE... -o OUT [options]"));
    const Options options;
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
    if (const QString error = readRequest(parser, options, request); !error.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro convert: ") + error);

    if (inputs.size() == 1 && !namesFolder(output)) {
        const QString error = FileConversion::run(inputs.first(), output, request);
        return error.isEmpty() ? CommandLine::kSucceeded : CommandLine::fail(error);
    }
    if (!namesFolder(output))
        return CommandLine::fail(QStringLiteral("vantiro convert: several inputs need a folder: -o DIR/, not %1").arg(output));
    QString extension = request.kind == ImageKind::Picture ? QStringLiteral("vtp") : QStringLiteral("vtl");
    if (parser.isSet(options.format))
        extension = parser.value(options.format).remove(QRegularExpression(QStringLiteral("^\\.")));
    QStringList outputs;
    if (const QString error = folderOutputs(inputs, output, extension, outputs); !error.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro convert: ") + error);
    return BatchConversion::run(inputs, outputs, request) ? CommandLine::kSucceeded : CommandLine::kFailed;
}
