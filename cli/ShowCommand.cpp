/*
 * Draws one logo or picture file as text. The arguments are parsed first, then the file is read
 * into a grid, then the kind, the network code if there is one, and the rows are printed in that
 * order. Each failure returns before the first line of the drawing, so a failed run prints no
 * partial picture.
 */
#include "cli/ShowCommand.h"

#include "cli/CommandLine.h"
#include "cli/LibraryMessages.h"
#include "editor/import/LogoFileFormats.h"

namespace {

QString kindLine(const PixelGrid &grid)
{
    const QString name = grid.kind() == ImageKind::Logo ? QStringLiteral("Operator logo") : QStringLiteral("Picture message");
    return QStringLiteral("%1, %2 x %3").arg(name).arg(grid.width()).arg(grid.height());
}

} // namespace

int ShowCommand::run(const QStringList &arguments)
{
    CommandLine command(QStringLiteral("show"),
                        QStringLiteral("Draws a logo or picture file in the terminal: # for a black cell, . for a white\n"
                                       "one, under its kind and, for a file that carries one, its network code."),
                        QStringLiteral("FILE"));
    command.parser().addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A logo or picture file of any format."));
    if (!command.parse(arguments))
        return command.status();
    const QStringList files = command.parser().positionalArguments();
    if (files.size() != 1)
        return CommandLine::fail(QStringLiteral("vantiro show: give one file to show"));

    // The collector starts before the read and stops right after it, so what it holds belongs to
    // this file; only the failure below uses it.
    LibraryMessages messages;
    const FormatResult read = LogoFileFormats::readFile(files.first());
    messages.stop();
    if (!read.ok())
        return CommandLine::fail(messages.appendedTo(QStringLiteral("%1: %2").arg(files.first(), read.message())));
    const LogoRead &logo = read.value();
    CommandLine::say(kindLine(logo.grid));
    if (logo.network)
        CommandLine::say(QStringLiteral("Network code: MCC %1, MNC %2")
                             .arg(logo.network->mcc, logo.network->mnc));
    for (int row = 0; row < logo.grid.height(); ++row) {
        // The row starts as all off cells, so the loop writes on cells only: three cells with the
        // middle one on give ".#.".
        QString line(logo.grid.width(), QLatin1Char('.'));
        for (int col = 0; col < logo.grid.width(); ++col)
            if (logo.grid.isOn(row, col))
                line[col] = QLatin1Char('#');
        CommandLine::say(line);
    }
    return CommandLine::kSucceeded;
}
