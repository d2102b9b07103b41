/*
 * Checks the action word and message id, then opens the outbox in a Session and calls the method
 * for that action. list and show turn outbox entries into text or JSON, and cancel changes part
 * states. resend and resume change states first and then share sendQueued, which hands the message
 * ids to BulkRun. run passes the open outbox to OutboxRun, which works it until stopped. A wrong
 * action or id is refused before the outbox is opened, whereas a state name or a rate is judged
 * only by the method that uses it.
 */
#include "cli/OutboxCommand.h"

#include "cli/BulkRun.h"
#include "cli/CommandLine.h"
#include "cli/DeliveryOptions.h"
#include "cli/OutboxRun.h"
#include "outbox/Outbox.h"
#include "shared/InstallPath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <cstdio>

namespace {

const QString kCommand = QStringLiteral("vantiro outbox: ");

const QString kDescription = QStringLiteral(
    "Shows and works the outbox, where every message sent by the editor or vantiro send is kept with the state\n"
    "of each part for each recipient: queued, submitting, accepted, delivered, failed, expired, unknown or\n"
    "cancelled. A part is unknown when its sender stopped while the gateway had it, or the gateway did not answer\n"
    "in time: it may have gone out, so it is sent again only by resend.\n\n"
    "  list [--state STATE]  the messages, newest first\n"
    "  show ID               one message with each recipient and part\n"
    "  resend ID             send the failed and unknown parts of a message again\n"
    "  cancel ID             keep the queued parts of a message from going\n"
    "  resume                mark interrupted parts unknown, then send what is queued and due\n"
    "  run [--listen ADDRESS]  keep working the outbox until stopped (Ctrl+C): take Kannel's delivery reports\n"
    "                        at Config.xml's <KNL><ReportUrl> (http://127.0.0.1:13080/dlr when none is given),\n"
    "                        send each message scheduled with --at when its time comes, and ask Clickatell\n"
    "                        how the messages it accepted fare (5 s after each, less often later, for a day)");

// Any number other than 1 and 2 is shown as text, so a further kind needs a case of its own here.
QString kindName(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("logo");
    case 2:
        return QStringLiteral("picture");
    default:
        return QStringLiteral("text");
    }
}

// A message without a scheduled time therefore has "scheduled": "" in the JSON; the key is not
// left out.
QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : QString();
}

// How many recipients of the message stand in each state, rolled up from their parts.
QMap<QString, int> recipientStates(const OutboxEntry &entry)
{
    // Each recipient counts once, however many parts it has. Three recipients whose parts roll up
    // to delivered, failed and delivered give delivered 2 and failed 1. QMap sorts by key, so the
    // states come out in alphabetical order, and a state no recipient is in has no entry.
    QMap<QString, int> states;
    for (const OutboxEntry::Recipient &recipient : entry.recipients)
        ++states[PartStates::name(Outbox::rollUp(recipient.parts))];
    return states;
}

QJsonObject summaryJson(const OutboxEntry &entry)
{
    QJsonObject states;
    const QMap<QString, int> counts = recipientStates(entry);
    for (auto it = counts.begin(); it != counts.end(); ++it)
        states.insert(it.key(), it.value());
    // Here recipients is a number; detailJson later puts an array under the same key.
    return {{QStringLiteral("id"), entry.id},
            {QStringLiteral("kind"), kindName(entry.kind)},
            {QStringLiteral("gateway"), entry.gateway},
            {QStringLiteral("sender"), entry.sender},
            {QStringLiteral("created"), timeText(entry.created)},
            {QStringLiteral("scheduled"), timeText(entry.scheduled)},
            {QStringLiteral("recipients"), int(entry.recipients.size())},
            {QStringLiteral("states"), states}};
}

QString summaryLine(const OutboxEntry &entry)
{
    QStringList states;
    const QMap<QString, int> counts = recipientStates(entry);
    for (auto it = counts.begin(); it != counts.end(); ++it)
        states.append(QStringLiteral("%1 %2").arg(it.value()).arg(it.key()));
    // For message 7 with two recipients delivered and one failed, the line starts with 7 and ends
    // in "3 recipients: 2 delivered, 1 failed".
    QString line = QStringLiteral("%1  %2  %3  %4 recipients: %5")
                       .arg(entry.id)
                       .arg(timeText(entry.created), kindName(entry.kind))
                       .arg(entry.recipients.size())
                       .arg(states.join(QStringLiteral(", ")));
    if (entry.scheduled.isValid())
        line += QStringLiteral("  (at %1)").arg(timeText(entry.scheduled));
    return line;
}

QJsonObject detailJson(const OutboxEntry &entry)
{
    QJsonObject json = summaryJson(entry);
    QJsonArray recipients;
    for (const OutboxEntry::Recipient &recipient : entry.recipients) {
        QJsonArray parts;
        for (const OutboxEntry::Part &part : recipient.parts)
            parts.append(QJsonObject{{QStringLiteral("seq"), part.seq},
                                     {QStringLiteral("state"), PartStates::name(part.state)},
                                     {QStringLiteral("gatewayId"), part.gatewayId},
                                     {QStringLiteral("error"), part.error},
                                     {QStringLiteral("updated"), timeText(part.updated)},
                                     {QStringLiteral("attempts"), part.attempts}});
        recipients.append(QJsonObject{{QStringLiteral("number"), recipient.number},
                                      {QStringLiteral("name"), recipient.name},
                                      {QStringLiteral("state"), PartStates::name(Outbox::rollUp(recipient.parts))},
                                      {QStringLiteral("parts"), parts}});
    }
    // Replaces the count that summaryJson set, as insert overwrites an existing key. Scripts thus
    // get a number from list and an array from show.
    json.insert(QStringLiteral("recipients"), recipients);
    return json;
}

void printDetail(const OutboxEntry &entry)
{
    CommandLine::say(summaryLine(entry));
    for (const OutboxEntry::Recipient &recipient : entry.recipients) {
        QString line = QStringLiteral("  %1").arg(recipient.number);
        if (!recipient.name.isEmpty())
            line += QStringLiteral(" (%1)").arg(recipient.name);
        line += QStringLiteral(": ") + PartStates::name(Outbox::rollUp(recipient.parts));
        // Only parts with an error text are named, so the line may end in "failed; part 2: " and
        // the reason. The error is filled in last, so a percent sign followed by a digit in it is
        // not taken for a placeholder.
        for (const OutboxEntry::Part &part : recipient.parts)
            if (!part.error.isEmpty())
                line += QStringLiteral("; part %1: %2").arg(part.seq).arg(part.error);
        CommandLine::say(line);
    }
}

void printJson(const QJsonDocument &document)
{
    // fputs adds no line end; the indented form already brings its own.
    std::fputs(document.toJson(QJsonDocument::Indented).constData(), stdout);
}

// One use of the outbox: the open store together with the options that shape output and sending.
// open has to succeed before any of the action methods is called, and each of those returns the
// program's exit status.
class Session
{
public:
    Session(const QCommandLineParser &parser, const DeliveryOptions &delivery, bool json)
        : m_parser(parser)
        , m_delivery(delivery)
        , m_json(json)
    {
    }

    bool open()
    {
        QString error;
        if (m_outbox.open(&error))
            return true;
        // The failure is printed here and its status dropped; the caller sees false and returns
        // the failing status itself.
        CommandLine::fail(kCommand + error);
        return false;
    }

    int list(const QString &stateName)
    {
        std::optional<PartState> state;
        // An empty name leaves the filter unset, which lists messages of every state. The
        // assignment inside the condition converts the name and tests the result in one go, so an
        // unknown word is an error and not an unfiltered list.
        if (!stateName.isEmpty() && !(state = PartStates::fromName(stateName)))
            return CommandLine::fail(kCommand + QStringLiteral("\"%1\" is not a state").arg(stateName));
        const QList<OutboxEntry> entries = m_outbox.entries(state);
        // With no matching entries the JSON form still prints an array, an empty one, so that
        // scripts have something to parse; the text form prints nothing. Both count as success.
        if (m_json) {
            QJsonArray array;
            for (const OutboxEntry &entry : entries)
                array.append(summaryJson(entry));
            printJson(QJsonDocument(array));
        } else {
            for (const OutboxEntry &entry : entries)
                CommandLine::say(summaryLine(entry));
        }
        return CommandLine::kSucceeded;
    }

    int show(qint64 id)
    {
        const std::optional<OutboxEntry> entry = m_outbox.entry(id);
        if (!entry)
            return noMessage(id);
        if (m_json)
            printJson(QJsonDocument(detailJson(*entry)));
        else
            printDetail(*entry);
        return CommandLine::kSucceeded;
    }

    int cancel(qint64 id)
    {
        // Looking the message up first separates an unknown id, which fails, from a known message
        // with nothing queued, which reports 0 parts and succeeds.
        if (!m_outbox.entry(id))
            return noMessage(id);
        const int cancelled = m_outbox.cancel(id);
        CommandLine::say(QStringLiteral("%1 queued parts of message %2 were cancelled.").arg(cancelled).arg(id));
        return CommandLine::kSucceeded;
    }

    int resend(qint64 id)
    {
        if (!m_outbox.entry(id))
            return noMessage(id);
        const int requeued = m_outbox.resend(id);
        CommandLine::say(QStringLiteral("%1 failed or unknown parts of message %2 go again.").arg(requeued).arg(id));
        // The id is handed on even when no part was requeued, so the exit status then comes from
        // sendQueued and not from the count.
        return sendQueued({id});
    }

    int resume()
    {
        // Done before sending, so that parts an earlier sender left with the gateway are settled
        // before this run submits any of its own. They are only reported here: sending them again
        // takes an explicit resend, because they may already have gone out.
        if (const int interrupted = m_outbox.markInterrupted(); interrupted > 0)
            CommandLine::say(QStringLiteral("%1 parts were interrupted while the gateway had them and are now unknown; "
                                            "check them before resending (vantiro outbox resend ID).")
                                 .arg(interrupted));
        return sendQueued(m_outbox.due(QDateTime::currentDateTimeUtc()));
    }

    // An empty installation path is passed on as it is: serve then falls back to the default
    // report address and sends no scheduled messages, where sendQueued would refuse.
    int serve(const QString &listen) { return OutboxRun::serve(m_outbox, GetInstallPath(), listen); }

private:
    int noMessage(qint64 id) { return CommandLine::fail(kCommand + QStringLiteral("the outbox holds no message %1").arg(id)); }

    int sendQueued(const QList<qint64> &messages)
    {
        // Stays empty without --rate, and setRate is then not called, which leaves BulkRun at its
        // own pace. It is read before the test for an empty list, so a bad rate is reported even
        // when there is nothing to send.
        std::optional<double> rate;
        if (const QString error = m_delivery.readRate(m_parser, rate); !error.isEmpty())
            return CommandLine::fail(kCommand + error);
        // Having nothing to send is a success. This comes before the installation is looked up, so
        // resume on an idle outbox works without a registered one.
        if (messages.isEmpty())
            return CommandLine::kSucceeded;
        const QString dir = GetInstallPath();
        if (dir.isEmpty())
            return CommandLine::fail(
                kCommand + QStringLiteral("no installation is registered; register one with vantiro_setup --install-dir DIR"));
        BulkRun run(m_outbox, dir, QStringLiteral("outbox"));
        if (rate)
            run.setRate(*rate);
        return run.send(messages);
    }

    // Both references point to objects that OutboxCommand::run creates before the Session, so they
    // outlive it; keep that order there.
    const QCommandLineParser &m_parser;
    const DeliveryOptions &m_delivery;
    bool m_json;
    Outbox m_outbox;
};

} // namespace

int OutboxCommand::run(const QStringList &arguments)
{
    CommandLine command(QStringLiteral("outbox"), kDescription,
                        QStringLiteral("list [--state STATE] | show ID | resend ID | cancel ID | resume | run [--listen ADDRESS]  [--json] [--rate N]"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print list and show as JSON."));
    const QCommandLineOption state(QStringLiteral("state"), QStringLiteral("List only messages with a part in STATE."),
                                   QStringLiteral("STATE"));
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("For run: the IP address to take delivery reports on."),
                                    QStringLiteral("ADDRESS"));
    const DeliveryOptions delivery;
    // The parser accepts all options with any action, but each is read only where it applies:
    // state by list, json by list and show, listen by run, and the rate by resend and resume.
    command.parser().addOptions({json, state, listen});
    delivery.addRateTo(command.parser());
    if (!command.parse(arguments))
        return command.status();
    const QStringList words = command.parser().positionalArguments();
    // value(0) gives an empty string when no word was typed, which then ends in the usage message
    // below; indexing an empty list would be out of range.
    const QString action = words.value(0);
    // Every action belongs to one of these two groups, which also fixes the number of words. A new
    // action needs a place in a group and a branch of its own below, because the last return takes
    // whatever is left for resume.
    const bool takesId = action == QLatin1String("show") || action == QLatin1String("resend") || action == QLatin1String("cancel");
    const bool alone = action == QLatin1String("list") || action == QLatin1String("resume") || action == QLatin1String("run");
    if (!takesId && !alone)
        return CommandLine::fail(kCommand + QStringLiteral("give list, show ID, resend ID, cancel ID, resume or run (vantiro outbox --help)"));
    // The action itself counts as a word: "show 12" has 2 and passes, while "show", "show 12 13"
    // and "list 12" are refused.
    if (words.size() != (takesId ? 2 : 1))
        return CommandLine::fail(kCommand + (takesId ? QStringLiteral("%1 takes one message id").arg(action)
                                                     : QStringLiteral("%1 takes no argument").arg(action)));
    // Starts true so that actions without an id pass the test below. toLongLong sets it to false
    // for "12a" or for a number too large for qint64.
    bool isNumber = true;
    const qint64 id = takesId ? words[1].toLongLong(&isNumber) : 0;
    // "0" and "-3" are numbers but are refused as ids. words[1] exists whenever this message is
    // built, since both conditions can hold only for an action that takes an id.
    if (!isNumber || (takesId && id <= 0))
        return CommandLine::fail(kCommand + QStringLiteral("\"%1\" is not a message id").arg(words[1]));

    Session session(command.parser(), delivery, command.parser().isSet(json));
    // open has already printed the reason, so only the status is left to give.
    if (!session.open())
        return CommandLine::kFailed;
    if (action == QLatin1String("list"))
        return session.list(command.parser().value(state));
    if (action == QLatin1String("show"))
        return session.show(id);
    if (action == QLatin1String("cancel"))
        return session.cancel(id);
    if (action == QLatin1String("resend"))
        return session.resend(id);
    if (action == QLatin1String("run"))
        return session.serve(command.parser().value(listen));
    return session.resume();
}
