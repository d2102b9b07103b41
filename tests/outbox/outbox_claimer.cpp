// outbox_claimer OUTBOX: claims and accepts every queued part of the outbox it can get, as a
// second sender would, and prints the id of each part it claimed, one per line.

#include "outbox/Outbox.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    Outbox outbox(QString::fromLocal8Bit(argv[1]));
    QString error;
    if (!outbox.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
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
