/*
 * Turns the command line of a conversion into a ConversionRequest and works out where the outputs
 * go. The options have to be registered with addTo before the parser runs; read then checks them
 * one after another and stops at the first malformed one. Its result is the error text, so an
 * empty string means success. The two folder helpers need no parser and look only at paths.
 */
#include "cli/ConvertOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>

namespace {

// Reads "a,b,..." of exactly count integers, each at least minimum.
std::optional<QList<int>> numbers(const QString &text, qsizetype count, int minimum)
{
    // Empty parts are kept by the split, so "1,,2" counts as three parts and then fails because
    // the middle one is no number.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count)
        return std::nullopt;
    QList<int> values;
    for (const QString &part : parts) {
        bool ok = false;
        // Spaces around a number are allowed: "10, 20" reads as 10 and 20.
        const int value = part.trimmed().toInt(&ok);
        if (!ok || value < minimum)
            return std::nullopt;
        values.append(value);
    }
    return values;
}

std::optional<MoveDirection> direction(const QString &name)
{
    // Built once, on the first call. The keys are lower case, which is why the name is lowered
    // before the lookup.
    static const QHash<QString, MoveDirection> names = {{QStringLiteral("left"), MoveDirection::Left},
                                                        {QStringLiteral("right"), MoveDirection::Right},
                                                        {QStringLiteral("up"), MoveDirection::Up},
                                                        {QStringLiteral("down"), MoveDirection::Down}};
    const auto found = names.constFind(name.trimmed().toLower());
    return found == names.cend() ? std::nullopt : std::optional(*found);
}

} // namespace

void ConvertOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({output, kind, threshold, clip, stretch, move, invert, acceptTruncated, format});
    network.addTo(parser);
}

// Fields are filled in as the options are checked, so after an error the request is only partly
// set and must not be used.
QString ConvertOptions::read(const QCommandLineParser &parser, ConversionRequest &request) const
{
    if (parser.isSet(kind)) {
        const QString named = parser.value(kind).toLower();
        if (named != QLatin1String("logo") && named != QLatin1String("picture"))
            return QStringLiteral("--kind takes logo or picture, not \"%1\"").arg(parser.value(kind));
        request.kind = named == QLatin1String("logo") ? ImageKind::Logo : ImageKind::Picture;
    }
    // "auto" leaves the threshold empty, the same as not giving the option, so needsPicture does
    // not count it.
    if (parser.isSet(threshold) && parser.value(threshold).toLower() != QLatin1String("auto")) {
        // The helper refuses negative numbers through its minimum of 0; the upper limit is tested
        // here, so 255 passes and 256 does not.
        const auto value = numbers(parser.value(threshold), 1, 0);
        if (!value || value->first() > 255)
            return QStringLiteral("--threshold takes a number 0..255 or auto, not \"%1\"").arg(parser.value(threshold));
        request.threshold = value->first();
    }
    if (parser.isSet(clip)) {
        const auto value = numbers(parser.value(clip), 4, 0);
        // X and Y may be 0, but an empty rectangle is refused: "0,0,20,10" passes and "0,0,0,10"
        // does not.
        if (!value || (*value)[2] < 1 || (*value)[3] < 1)
            return QStringLiteral("--clip takes X,Y,W,H with W and H at least 1, not \"%1\"").arg(parser.value(clip));
        request.clip = QRect((*value)[0], (*value)[1], (*value)[2], (*value)[3]);
    }
    if (parser.isSet(stretch)) {
        // Only the form and a lower bound of 1 are checked here; the size then goes to the
        // converter's stretch steps.
        const auto value = numbers(parser.value(stretch), 2, 1);
        if (!value)
            return QStringLiteral("--stretch takes W,H, not \"%1\"").arg(parser.value(stretch));
        request.stretch = QSize((*value)[0], (*value)[1]);
    }
    // Repeated options and comma lists join into one sequence: "--move left,up --move left" gives
    // left, up, left. A trailing comma yields an empty name, which is refused.
    for (const QString &value : parser.values(move)) {
        for (const QString &name : value.split(QLatin1Char(','))) {
            const std::optional<MoveDirection> step = direction(name);
            if (!step)
                return QStringLiteral("--move takes left, right, up or down, not \"%1\"").arg(name);
            request.moves.push_back(*step);
        }
    }
    request.invert = parser.isSet(invert);
    request.acceptCutShort = parser.isSet(acceptTruncated);
    // Read last, so its error, or the empty string, is the result of the whole method.
    return network.read(parser, request.network);
}

bool ConvertOptions::namesFolder(const QString &output)
{
    const QFileInfo info(output);
    // A name ending in "/" counts as a folder even before it exists, which lets the command create
    // it.
    return output.endsWith(QLatin1Char('/')) || (info.isDir() && !info.isSymLink());
}

QString ConvertOptions::outputsInFolder(const QStringList &inputs, const QString &folder, const QString &extension,
                                        QStringList &outputs)
{
    QSet<QString> taken;
    for (const QString &input : inputs) {
        // Only the last suffix is replaced: "a.b.png" becomes "a.b.vtl".
        const QString output = QDir(folder).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') + extension);
        // Inputs from different folders or with different suffixes can clash: "one/x.png" and
        // "two/x.bmp" both give "x.vtl". Without this check two parallel conversions would aim at
        // the same file. Paths added before the clash stay in outputs.
        if (taken.contains(output))
            return QStringLiteral("%1 would be written twice: two inputs have the same name").arg(output);
        taken.insert(output);
        outputs.append(output);
    }
    return QString();
}
