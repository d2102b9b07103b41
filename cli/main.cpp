// vantiro: the command line of the editor, for scripts. Converts pictures and logo files,
// shows them in the terminal, sends messages through the installed gateway plug-in and
// keeps the gateway account. Needs no display. The commands themselves are in the modules
// of CommandModule: the program holds only their table and the capture of messages.

#include "cli/CommandLine.h"
#include "cli/CommandModule.h"
#include "cli/LibraryMessages.h"
#include "platform/files/FileTrust.h"

#include <QCoreApplication>

#include <QStringList>

#include <cstdio>

#include <unistd.h>

namespace {

struct Subcommand
{
    const char *name;
    const char *summary;
    // A conversion command runs without the application object, which only the gateway
    // commands' event loops and installation lookups need, and the program ends at once
    // after it (leaveAtOnce).
    CommandModule::Module module;
};

const Subcommand kSubcommands[] = {
    {"convert", "convert pictures and logo files into logo or picture files", CommandModule::Module::Conversion},
    {"show", "draw a logo or picture file in the terminal", CommandModule::Module::Conversion},
    {"send", "send a text, logo or picture message through the installed gateway plug-in", CommandModule::Module::Gateway},
    {"account", "store or check the gateway account and show its balance", CommandModule::Module::Gateway},
    {"outbox", "list, show, resend, cancel, resume or run the messages kept in the outbox", CommandModule::Module::Gateway},
};

int usage(bool asked)
{
    QString text = QStringLiteral("Usage: vantiro COMMAND [options]; vantiro COMMAND --help tells more.\n\nCommands:\n");
    for (const Subcommand &command : kSubcommands)
        text += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(command.name).leftJustified(8), QString::fromLatin1(command.summary));
    text.chop(1);
    if (asked) {
        for (const QString &line : text.split(QLatin1Char('\n')))
            CommandLine::say(line);
        return CommandLine::kSucceeded;
    }
    QStringList names;
    for (const Subcommand &command : kSubcommands)
        names << QString::fromLatin1(command.name);
    return CommandLine::fail(QStringLiteral("vantiro: give a command: %1 (vantiro --help)").arg(names.join(QStringLiteral(", "))));
}

// A conversion's outputs are on disk and its lines written when the command returns: the
// destructors of the fifty libraries loaded would only touch memory of their own, a tenth of
// the time of a small photo's conversion. The sanitizers check the program at exit, so their
// builds end the usual way.
void leaveAtOnce(int status)
{
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    std::fflush(nullptr);
    ::_exit(status);
#else
    Q_UNUSED(status);
#endif
}

// The decoders' own warnings would be a second line beside the program's reason; a file
// refused because another user could have planted it is said, naming the file.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        CommandLine::fail(message);
    else if (context.category && qstrcmp(context.category, FileTrust::kRefusalCategory) == 0)
        CommandLine::fail(QStringLiteral("vantiro: ") + message);
}

// A convert command goes to the conversion commands only when the photo commands leave it.
int runConversion(const char *name, const QStringList &arguments)
{
    const bool convert = qstrcmp(name, "convert") == 0;
    const int status = convert ? CommandModule::run(CommandModule::Module::Photo, name, arguments) : CommandModule::kNotTaken;
    return status == CommandModule::kNotTaken ? CommandModule::run(CommandModule::Module::Conversion, name, arguments)
                                              : status;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietMessages);
    LibraryMessages::install();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.isEmpty())
        return usage(false);
    const QString name = arguments.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help"))
        return usage(true);
    for (const Subcommand &command : kSubcommands) {
        if (name != QLatin1String(command.name))
            continue;
        if (command.module == CommandModule::Module::Conversion) {
            const int status = runConversion(command.name, arguments);
            leaveAtOnce(status);
            return status;
        }
        const QCoreApplication app(argc, argv);
        return CommandModule::run(command.module, command.name, arguments);
    }
    return CommandLine::fail(QStringLiteral("vantiro: \"%1\" is not a command (vantiro --help)").arg(name));
}
