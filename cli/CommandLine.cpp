/*
 * Wraps a QCommandLineParser for one subcommand and prints the program's lines. When parse()
 * returns false it has printed the help or the reason and set the status to exit with.
 */
#include "cli/CommandLine.h"

#include "shared/ControlCharacters.h"

#include <cstdio>

CommandLine::CommandLine(const QString &command, const QString &description, const QString &arguments)
    : m_command(command)
    , m_arguments(arguments)
{
    m_parser.setApplicationDescription(description);
    m_parser.addHelpOption();
}

bool CommandLine::parse(const QStringList &arguments)
{
    // QCommandLineParser takes the first entry for the program's name and skips it.
    if (!m_parser.parse(QStringList{QStringLiteral("vantiro")} + arguments)) {
        m_status = fail(QStringLiteral("vantiro %1: %2").arg(m_command, m_parser.errorText()));
        return false;
    }
    if (m_parser.isSet(QStringLiteral("help"))) {
        // The parser names the program alone; the usage line names the command too.
        QString help = m_parser.helpText();
        const qsizetype lineEnd = help.indexOf(QLatin1Char('\n'));
        help.replace(0, lineEnd, QStringLiteral("Usage: vantiro %1 %2").arg(m_command, m_arguments));
        std::fputs(help.toUtf8().constData(), stdout);
        m_status = kSucceeded;
        return false;
    }
    return true;
}

int CommandLine::fail(const QString &line)
{
    // The line is escaped before its newline is added, or that newline would be escaped too.
    std::fputs((ControlCharacters::escaped(line) + QLatin1Char('\n')).toUtf8().constData(), stderr);
    return kFailed;
}

void CommandLine::say(const QString &line)
{
    std::fputs((ControlCharacters::escaped(line) + QLatin1Char('\n')).toUtf8().constData(), stdout);
    // Flushed so that a line shows at once even when standard output is a pipe or file.
    std::fflush(stdout);
}
