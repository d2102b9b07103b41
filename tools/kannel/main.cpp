// kannel_sandbox: a private Kannel on 127.0.0.1 for trying the Kannel gateway without an
// operator link. Starts Debian's bearerbox and smsbox with a generated configuration whose
// only SMS centre is a sink of ours, and prints every message that reaches it as a handset
// would show it; it reports each message that asks for a report delivered (or, for the
// numbers given, not delivered), as an operator's centre does. Ends (and stops both
// boxes) on SIGINT or SIGTERM, or when a box ends.

#include "tools/gateway/GatewayConsole.h"
#include "tools/kannel/KannelBoxes.h"
#include "tools/kannel/KannelSmscSink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

// Global because a signal handler receives no context: index 0 is the read end, index 1 the write
// end.
int g_signalPipe[2] = {-1, -1};

// Does nothing but write(), which POSIX allows in a signal handler; Qt calls are not. The byte
// wakes the event loop, which does the actual stopping.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

QString randomSecret()
{
    // Base 36 gives at most 13 characters, all digits or lower-case letters.
    return QString::number(QRandomGenerator::system()->generate64(), 36);
}

// The password: the first line of the file, which only its owner may read.
bool readPassword(const QString &path, QString *password, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    *password = QString::fromUtf8(file.readLine(4096)).trimmed();
    // Trimming has already taken off the line end and outer spaces, so a line of blanks counts as
    // empty too.
    if (password->isEmpty()) {
        *error = QStringLiteral("%1: no password on its first line").arg(path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A private Kannel on 127.0.0.1 whose SMS centre prints what it gets."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("The sendsms port (0: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("13013"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("The sendsms user."), QStringLiteral("name"),
                                        QStringLiteral("demo"));
    const QCommandLineOption passwordOption(QStringLiteral("password-file"),
                                            QStringLiteral("File whose first line is the sendsms user's password."),
                                            QStringLiteral("file"));
    const QCommandLineOption failOption(QStringLiteral("undeliverable"),
                                        QStringLiteral("Numbers (separated by commas) the centre reports as not delivered; "
                                                       "every other message that asks for a report is reported delivered."),
                                        QStringLiteral("numbers"));
    parser.addOptions({portOption, userOption, passwordOption, failOption});
    // Handles --help and unknown options by ending the program itself, so nothing below runs for
    // them.
    parser.process(app);

    QString error;
    QString password;
    if (!parser.isSet(passwordOption)) {
        GatewayConsole::print(QStringLiteral("--password-file is required"));
        return 2;
    }
    if (!readPassword(parser.value(passwordOption), &password, &error)) {
        GatewayConsole::print(error);
        return 2;
    }
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // toUInt() already refuses signs and letters; the range test catches values such as 65536,
    // which the later cast to quint16 would turn into 0, meaning any free port.
    if (!portOk || port > 65535) {
        GatewayConsole::print(QStringLiteral("Not a port number: %1").arg(parser.value(portOption)));
        return 2;
    }
    if (KannelBoxes::program(QStringLiteral("bearerbox")).isEmpty()) {
        GatewayConsole::print(QStringLiteral("Kannel is not installed: apt-get install kannel"));
        return 1;
    }

    // Declared before the sink and the boxes because locals are destroyed in reverse order: the
    // boxes go first, then the sink, and the folder they were given is removed last.
    QTemporaryDir folder;
    KannelSmscSink sink(QStringLiteral("centre"), randomSecret());
    if (!folder.isValid() || !sink.listen(0, &error)) {
        // `error` is still empty when the folder is the cause, since listen() is then not called.
        GatewayConsole::print(QStringLiteral("Cannot set up the SMS centre: %1").arg(error.isEmpty() ? folder.errorString() : error));
        return 1;
    }
    // Reports and the observer are set before the boxes start, so the first message already meets
    // them. Without --undeliverable the list is empty and no number fails.
    sink.setDeliveryReports(true, parser.value(failOption).split(QLatin1Char(','), Qt::SkipEmptyParts));
    // Runs on the sink's server thread, not on the main one.
    sink.setDeliveryObserver([](const GatewayDelivery &delivery) { GatewayConsole::print(GatewayConsole::deliveryText(delivery)); });

    KannelSetup setup;
    setup.folder = folder.path();
    setup.sendsmsPort = quint16(port);
    setup.adminPassword = randomSecret();
    // Valid only after listen(), because the system chose the port.
    setup.smscUrl = sink.url();
    // Must equal the user the sink was built with, or it answers every message with 403.
    setup.smscUser = QStringLiteral("centre");
    setup.smscPassword = sink.password();
    setup.sendsmsUsers = {{parser.value(userOption), password}};
    KannelBoxes boxes(setup);
    if (!boxes.start(&error)) {
        GatewayConsole::print(error);
        return 1;
    }

    // The pipe must exist before the handlers are installed; a signal arriving earlier would have
    // the handler write to descriptor -1.
    if (::pipe(g_signalPipe) != 0)
        return 1;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QSocketNotifier stopRequest(g_signalPipe[0], QSocketNotifier::Read);
    // quit() ends the loop with code 0, so a stop by signal counts as success, unlike the 1
    // returned when a box ends.
    QObject::connect(&stopRequest, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (!boxes.bearerboxRunning() || !boxes.smsboxRunning()) {
            GatewayConsole::print(QStringLiteral("A Kannel box has ended; stopping."));
            app.exit(1);
        }
    });
    // Polls once a second, so a box that ends is noticed within about that time.
    watch.start(1000);

    GatewayConsole::print(QStringLiteral("Kannel sendsms at %1 (user %2)").arg(boxes.sendsmsUrl(), parser.value(userOption)));
    return app.exec();
}
