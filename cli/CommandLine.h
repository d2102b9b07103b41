#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// What every subcommand of the program shares: its parser, named "vantiro <command>" in the
// help, and the way it ends: status 0 on success, 1 with one line on standard error
// otherwise.
class CommandLine
{
public:
    static constexpr int kSucceeded = 0;
    static constexpr int kFailed = 1;

    // A parser for the subcommand with its description, --help and the given options.
    CommandLine(const QString &command, const QString &description, const QString &arguments);

    QCommandLineParser &parser() { return m_parser; }

    // Parses the subcommand's arguments (without the program and command names). False when
    // the command is over: help was printed (status() 0) or the arguments were refused, with
    // the reason printed (status() 1).
    bool parse(const QStringList &arguments);
    int status() const { return m_status; }

    // Print one line, with control characters escaped so that names and texts from
    // outside can neither break it nor drive the terminal.
    // On standard error, returning kFailed:
    static int fail(const QString &line);
    // On standard output:
    static void say(const QString &line);

private:
    QString m_command;
    QString m_arguments;
    QCommandLineParser m_parser;
    int m_status = kSucceeded;
};
