// outbox_claimer OUTBOX: claims and accepts every queued part of the outbox it can get, as a
// second sender would, and prints the id of each part it claimed, one per line.
// outbox_claimer OUTBOX --keep: adds a message to two numbers with its parts claimed, as a
// sender does before it calls the gateway, prints the message's id and ends without marking
// them, as a sender that dies there would.

#include "outbox/Outbox.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && (args.size() != 3 || args[2] != QLatin1String("--keep")))
        return 2;
    Outbox outbox(args[1]);
    QString error;
    if (!outbox.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (args.size() == 3) {
        OutboxEntry message;
        message.kind = 3;
        message.payload = QStringLiteral("Hello");
        message.recipients = {{0, QStringLiteral("447700900101"), QString(), {}},
                              {0, QStringLiteral("447700900102"), QString(), {}}};
        QList<qint64> claimed;
        const std::optional<qint64> id = outbox.add(message, 1, &error, &claimed);
        if (!id) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(*id));
        return 0;
    }
    for (qint64 messageId : outbox.due(QDateTime::currentDateTimeUtc())) {
        const std::optional<OutboxEntry> entry = outbox.entry(messageId);
        for (const OutboxEntry::Recipient &recipient : entry->recipients)
            for (const OutboxEntry::Part &part : recipient.parts)
                if (outbox.claim(part.id)) {
                    outbox.accepted(part.id, QStringLiteral("id-%1").arg(part.id));
                    std::printf("%lld\n", static_cast<long long>(part.id));
                }
    }
    return 0;
}
