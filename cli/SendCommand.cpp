/*
 * Takes one message from the command line to a gateway plug-in. SendCommand::run gathers options,
 * message and recipients, stopping at the first problem; a dry run then ends with the cost alone.
 * A message given with --to and no time goes straight through the send sequence, whether or not
 * the outbox opened. Any other message must first be kept in the outbox under an id, and is then
 * either sent by BulkRun or left waiting for its time.
 */
#include "cli/SendCommand.h"

#include "cli/BulkRun.h"
#include "cli/CommandLine.h"
#include "cli/GatewayOption.h"
#include "cli/SendOptions.h"
#include "cli/SendPrinter.h"
#include "gateway/GatewayPlugin.h"
#include "gateway/SendSequence.h"
#include "outbox/Outbox.h"
#include "outbox/send/MessageCost.h"
#include "outbox/send/OutboxMessage.h"
#include "outbox/send/QueuedSend.h"
#include "outbox/send/RecordedSend.h"
#include "shared/InstallPath.h"

namespace {

const QString kDescription = QStringLiteral(
    "Sends one message through the gateway plug-in of the registered installation, as the editor's send job\n"
    "does, with the account stored there (see vantiro account) and the proxy of its Config.xml unless --proxy\n"
    "is given. The gateway is the one Config.xml names (the last one whose account was stored) unless --gateway\n"
    "is given. An operator logo file that carries a network code (.nol) sends to that network unless --country\n"
    "and --network are given; one holding 000 00 names no network and needs them. An operator logo carries an\n"
    "MCC of 3 digits and an MNC of 2, taken as typed: a network whose MNC has 3 digits gets no operator logo.\n"
    "To use another installation, register it first with vantiro_setup --install-dir DIR.\n"
    "Every message is kept in the outbox (see vantiro outbox). With --to-file each recipient gets a call of its\n"
    "own; the numbers are all checked before anything is sent, a number given twice is sent once, and the\n"
    "recipients the gateway did not take are listed at the end.");

const QString kCommand = QStringLiteral("vantiro send: ");

} // namespace

int SendCommand::run(const QStringList &arguments)
{
    CommandLine command(QStringLiteral("send"), kDescription,
                        QStringLiteral("(--to NUMBERS | --to-file FILE [--rate N]) (--text TEXT | --logo FILE [--country MCC "
                                       "--network MNC] | --picture FILE [--text TEXT]) [--sender NAME] [--proxy HOST:PORT] "
                                       "[--gateway NAME] [--at TIME] [--dry-run]"));
    const SendOptions options;
    const DeliveryOptions delivery;
    options.addTo(command.parser());
    const GatewayOption gatewayOption;
    gatewayOption.addTo(command.parser());
    delivery.addTo(command.parser());
    if (!command.parse(arguments))
        return command.status();
    const QCommandLineParser &parser = command.parser();
    // Catches text left unquoted: --text hello world gives the text "hello" and a stray "world",
    // and would otherwise send half the message.
    if (!parser.positionalArguments().isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro send: unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    DeliveryOptions::Values how;
    PluginMessage message;
    std::optional<ProxySettings> proxy;
    // The delivery options are read first because SendOptions must know whether a file supplies
    // the recipients. Each later read runs only while the error is empty, so the user sees the
    // first problem found.
    QString error = delivery.read(parser, how);
    if (error.isEmpty())
        error = options.read(parser, message, !how.toFile.isEmpty());
    if (error.isEmpty())
        error = options.readProxy(parser, proxy);
    if (!error.isEmpty())
        return CommandLine::fail(kCommand + error);
    QList<RecipientFile::Recipient> recipients;
    if (!readRecipients(how, message, &recipients))
        return CommandLine::kFailed;
    // Decided before the installation is looked up, so a dry run needs neither a registered
    // installation nor an outbox.
    if (how.dryRun)
        return dryRun(message, int(recipients.size()));

    const QString dir = GetInstallPath();
    if (dir.isEmpty())
        return CommandLine::fail(
            QStringLiteral("vantiro send: no installation is registered; register one with vantiro_setup --install-dir DIR"));
    const Result<GatewayKind> gateway = gatewayOption.read(parser, dir);
    if (!gateway)
        return CommandLine::fail(kCommand + gateway.message());
    const QString code = gateway.value().code;

    Outbox outbox;
    // A failure to open is not final yet: a message to send at once can go without the outbox. The
    // reason stays in `error` until one of the branches below reports it.
    const bool opened = outbox.open(&error);
    SendSequence sequence(code, dir);
    // Set only when --proxy was given; otherwise the sequence is left to the proxy of Config.xml.
    // BulkRun gets the same treatment further down, since either of the two may do the sending.
    if (proxy)
        sequence.setProxy(*proxy);
    // Both conditions are needed: --to with --at has to wait, and --to-file without --at is sent
    // number by number, so each of these goes on to the outbox.
    if (how.toFile.isEmpty() && !how.at.isValid())
        return sendAtOnce(opened ? &outbox : nullptr, sequence, code, message, error);
    // A bulk or later send is the outbox's to carry out.
    if (!opened)
        return CommandLine::fail(kCommand + QStringLiteral("nothing was sent: ") + error);

    // Checked before anything is queued, so that a message that cannot go is not kept for each
    // recipient.
    if (const MessageCost cost = MessageCost::of(message); !cost.refusal.isEmpty())
        return CommandLine::fail(kCommand + QStringLiteral("the message cannot go: ") + cost.refusal);
    BulkRun run(outbox, dir, QStringLiteral("send"));
    if (how.rate)
        run.setRate(*how.rate);
    if (proxy)
        run.setProxy(*proxy);
    // A problem with the rate stops only a send that starts now. With --at nothing is paced in
    // this run, so the message is still kept.
    if (const QString problem = run.rateProblem(code); !problem.isEmpty() && !how.at.isValid())
        return CommandLine::fail(kCommand + QStringLiteral("nothing was sent: ") + problem);
    // The message is stored before the first call to the gateway; the run below is given nothing
    // but its id and works from the outbox.
    const std::optional<qint64> id = QueuedSend::keep(outbox, message, recipients, code, how.at, &error);
    if (!id)
        return CommandLine::fail(kCommand + QStringLiteral("nothing was sent: ") + error);
    if (how.at.isValid()) {
        CommandLine::say(QStringLiteral("Message %1 waits in the outbox until %2; vantiro outbox resume sends it then.")
                             .arg(*id)
                             .arg(how.at.toString(Qt::ISODate)));
        return CommandLine::kSucceeded;
    }
    return run.send({*id});
}

bool SendCommand::readRecipients(const DeliveryOptions::Values &how, const PluginMessage &message,
                                 QList<RecipientFile::Recipient> *recipients)
{
    // Without a file the numbers are those SendOptions has already checked and put into the
    // message; the second field of each recipient stays empty.
    if (how.toFile.isEmpty()) {
        for (const QString &number : OutboxMessage::numbersOf(message))
            recipients->append({number, QString()});
        return true;
    }
    RecipientFile file;
    QStringList errors;
    if (!file.read(how.toFile, &errors)) {
        // Every error of the file is printed, not just the first, so that it can be corrected in
        // one go. The status fail() returns is not needed, as the caller returns kFailed itself.
        for (const QString &line : errors)
            CommandLine::fail(kCommand + line);
        return false;
    }
    *recipients = file.recipients();
    return true;
}

int SendCommand::dryRun(const PluginMessage &message, int recipients)
{
    // The same cost check guards the queued path in run(), so a message refused here is refused
    // there with the same words.
    const MessageCost cost = MessageCost::of(message);
    if (!cost.refusal.isEmpty())
        return CommandLine::fail(kCommand + QStringLiteral("the message cannot go: ") + cost.refusal);
    CommandLine::say(cost.summary(recipients) + QStringLiteral("; nothing was sent."));
    return CommandLine::kSucceeded;
}

int SendCommand::sendAtOnce(Outbox *outbox, const SendSequence &sequence, const QString &code, const PluginMessage &message,
                            QString error)
{
    // A message to send at once goes even when the outbox cannot keep it; the user is told.
    const RecordedSend send(sequence, outbox);
    QList<qint64> parts;
    // fail() serves only to print here, and the send goes on. A null outbox skips keep(), which
    // leaves `parts` empty and `error` with the reason the outbox did not open; otherwise keep()
    // puts its own reason there.
    if (!outbox || !send.keep(message, code, &parts, &error))
        CommandLine::fail(kCommand + QStringLiteral("the message is sent without being kept in the outbox: ") + error);
    SendPrinter printer(message.recipients, CGatewayPlugin::classNameOf(code));
    // The exit status follows the gateway's answer alone: a message taken but not kept still
    // counts as a success.
    return send.run(message, parts, &printer).taken ? CommandLine::kSucceeded : CommandLine::kFailed;
}
