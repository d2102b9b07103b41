// sandbox_gateway: the SMS gateway's legacy HTTP API on 127.0.0.1, for trying the sending
// path without a real account. Prints every request (passwords hidden) and every accepted
// message as a handset would show it.

#include "tools/gateway/GatewayConsole.h"
#include "tools/gateway/SandboxGateway.h"
#include "tools/gateway/SandboxSetup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

// Everything is configured before the server listens, so the first request already meets the full
// setup. The exit code is 2 for a bad option, setup file or record file, 1 when the server cannot
// listen, and otherwise that of the event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sandbox of the SMS gateway's HTTP API on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("8480"));
    const QCommandLineOption setupOption(QStringLiteral("setup"),
                                         QStringLiteral("Setup file with account, voucher, refuse and fault lines."),
                                         QStringLiteral("file"));
    const QCommandLineOption faultOption(QStringLiteral("fault"),
                                         QStringLiteral("Scripted fault <command>=<kind>, e.g. sendmsg=status:503 (repeatable)."),
                                         QStringLiteral("rule"));
    const QCommandLineOption recordOption(QStringLiteral("record"), QStringLiteral("Append each request line to this file."),
                                          QStringLiteral("file"));
    const QCommandLineOption deliverOption(QStringLiteral("deliver-after"),
                                           QStringLiteral("Accepted messages are delivered this many milliseconds later."),
                                           QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption failOption(QStringLiteral("fail-numbers"),
                                        QStringLiteral("Messages to numbers matching this pattern fail instead."),
                                        QStringLiteral("pattern"));
    const QCommandLineOption failStatusOption(QStringLiteral("fail-status"),
                                              QStringLiteral("The status failed messages end in: 5, 6, 7, 9, 10 or 12."),
                                              QStringLiteral("code"), QStringLiteral("7"));
    parser.addOptions({portOption, setupOption, faultOption, recordOption, deliverOption, failOption, failStatusOption});
    // process() itself prints the help or an error for unknown options and ends the program, so
    // the code below sees only known options.
    parser.process(app);

    SandboxGateway gateway;
    QString error;
    GatewayStatusPlan plan;
    // Runs even when none of the three options is given: the defaults "0", an empty pattern and
    // "7" pass the same checks, so there is no second path for defaults.
    if (!SandboxSetup::readStatusPlan(parser.value(deliverOption), parser.value(failOption), parser.value(failStatusOption),
                                      &plan, &error)) {
        GatewayConsole::print(error);
        return 2;
    }
    gateway.setStatusPlan(plan);
    if (parser.isSet(setupOption) && !SandboxSetup::loadFile(parser.value(setupOption), gateway, &error)) {
        GatewayConsole::print(error);
        return 2;
    }
    // Applied after the setup file. A later fault for a command replaces an earlier one, so a rule
    // given here overrides the file's rule for the same command.
    for (const QString &rule : parser.values(faultOption)) {
        if (!SandboxSetup::applyFault(rule, gateway, &error)) {
            GatewayConsole::print(error);
            return 2;
        }
    }
    // Without the option the file name is empty and the file stays closed, which the request
    // observer tests through isOpen(). Append mode keeps the lines of earlier runs.
    QFile record(parser.value(recordOption));
    if (parser.isSet(recordOption) && !record.open(QIODevice::Append | QIODevice::Text)) {
        GatewayConsole::print(QStringLiteral("%1: %2").arg(record.fileName(), record.errorString()));
        return 2;
    }
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // toUInt() already refuses text and negative numbers. The upper limit matters for the cast to
    // quint16 below: 65536 would wrap to 0 and quietly ask for any free port.
    if (!portOk || port > 65535) {
        GatewayConsole::print(QStringLiteral("Not a port number: %1").arg(parser.value(portOption)));
        return 2;
    }
    // Called on the server thread, not on the one that runs main(), so code added here must not
    // assume the main thread.
    gateway.setRequestObserver([&record](const GatewayRequest &request) {
        const QString line = GatewayConsole::requestLine(request);
        GatewayConsole::print(line);
        if (record.isOpen()) {
            record.write(line.toUtf8() + '\n');
            // Flushing after each line lets another program read the file while the sandbox runs,
            // and keeps the line if the process is killed.
            record.flush();
        }
    });
    // Deliveries go to the console only; the record file holds request lines alone.
    gateway.setDeliveryObserver([](const GatewayDelivery &delivery) { GatewayConsole::print(GatewayConsole::deliveryText(delivery)); });
    // Comes after both observers are set, so that no early request or delivery goes unprinted.
    if (!gateway.listen(quint16(port), &error)) {
        GatewayConsole::print(QStringLiteral("Cannot listen on 127.0.0.1:%1: %2").arg(port).arg(error));
        return 1;
    }
    // baseUrl() carries the port really bound, which differs from the option when that was 0.
    GatewayConsole::print(QStringLiteral("Sandbox gateway listening at %1 (set SMS_COMAPI_BASE_URL to this address)").arg(gateway.baseUrl()));
    // Requests are answered on the gateway's own thread; this loop keeps the process, and with it
    // the gateway, alive.
    return app.exec();
}
