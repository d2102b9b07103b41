#include "cli/SendCommand.h"

#include "cli/CommandLine.h"
#include "cli/GatewayOption.h"
#include "cli/SendOptions.h"
#include "cli/SendPrinter.h"
#include "gateway/GatewayPlugin.h"
#include "gateway/SendSequence.h"
#include "shared/InstallPath.h"

namespace {

const QString kDescription = QStringLiteral(
    "Sends one message through the gateway plug-in of the registered installation, as the editor's send job\n"
    "does, with the account stored there (see vantiro account) and the proxy of its Config.xml unless --proxy\n"
    "is given. The gateway is the one Config.xml names (the last one whose account was stored) unless --gateway\n"
    "is given. An operator logo file that carries a network code (.nol) sends to that network unless --country\n"
    "and --network are given; one holding 000 00 names no network and needs them. An operator logo carries an\n"
    "MCC of 3 digits and an MNC of 2, taken as typed: a network whose MNC has 3 digits gets no operator logo.\n"
    "To use another installation, register it first with vantiro_setup --install-dir DIR.");

} // namespace

int SendCommand::run(const QStringList &arguments)
{
    CommandLine command(QStringLiteral("send"), kDescription,
                        QStringLiteral("--to NUMBERS (--text TEXT | --logo FILE [--country MCC --network MNC] | "
                                       "--picture FILE [--text TEXT]) [--sender NAME] [--proxy HOST:PORT] [--gateway NAME]"));
    const SendOptions options;
    options.addTo(command.parser());
    const GatewayOption gatewayOption;
    gatewayOption.addTo(command.parser());
    if (!command.parse(arguments))
        return command.status();
    const QCommandLineParser &parser = command.parser();
    if (!parser.positionalArguments().isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro send: unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    const QString dir = GetInstallPath();
    if (dir.isEmpty())
        return CommandLine::fail(
            QStringLiteral("vantiro send: no installation is registered; register one with vantiro_setup --install-dir DIR"));
    PluginMessage message;
    std::optional<ProxySettings> proxy;
    QString error = options.read(parser, message);
    if (error.isEmpty())
        error = options.readProxy(parser, proxy);
    if (!error.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro send: ") + error);

    const Result<GatewayKind> gateway = gatewayOption.read(parser, dir);
    if (!gateway)
        return CommandLine::fail(QStringLiteral("vantiro send: ") + gateway.message());

    SendSequence sequence(gateway.value().code, dir);
    if (proxy)
        sequence.setProxy(*proxy);
    SendPrinter printer(message.recipients, CGatewayPlugin::classNameOf(gateway.value().code));
    return sequence.run(message, printer) ? CommandLine::kSucceeded : CommandLine::kFailed;
}
