#pragma once

#include "cli/ConversionRequest.h"
#include "cli/NetworkOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The options of the convert command and the request they describe, shared by the command and
// the conversion of photos that runs before it (PhotoCommand).
struct ConvertOptions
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

    void addTo(QCommandLineParser &parser) const;
    // The request the options describe, or the reason they do not describe one (empty when
    // they do).
    QString read(const QCommandLineParser &parser, ConversionRequest &request) const;

    // Whether output names a folder: a name ending in "/", or a folder that is not a link. A
    // link is not followed into a folder unless the name ends in "/": without it, the output
    // is the link itself, which is refused.
    static bool namesFolder(const QString &output);
    // The output in folder of each input, its name with extension for its own: appended to
    // outputs; the reason there is none when two inputs would be written to one output.
    static QString outputsInFolder(const QStringList &inputs, const QString &folder, const QString &extension,
                                   QStringList &outputs);
};
