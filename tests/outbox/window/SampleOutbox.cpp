/*
 * Builds the outbox file that the window tests read, and reads single parts back from it. The
 * constructor adds one message, then moves its parts along with claim, accepted, reported and
 * refused until the recipients differ in state. The interrupted part is written with plain SQL
 * instead. Tests then call partState(), which opens the file anew and so sees what another
 * connection has written.
 */
#include "tests/outbox/window/SampleOutbox.h"

#include "outbox/Outbox.h"
#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// A process name that is certainly gone: a process that has ended.
QString deadSender()
{
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    gone.waitForFinished();
    return QStringLiteral("%1:1").arg(gone.processId() ? gone.processId() : 999999);
}

void plantSubmitting(const QString &path, qint64 partId)
{
    {
        // A connection name of its own keeps this apart from the default connection. The database
        // and query objects must be gone before removeDatabase(), hence the inner scope; otherwise
        // Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plant"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        query.prepare(QStringLiteral("UPDATE part SET state = 'submitting', owner = ? WHERE id = ?"));
        query.addBindValue(deadSender());
        query.addBindValue(partId);
        ASSERT_TRUE(query.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plant"));
}

} // namespace

SampleOutbox::SampleOutbox()
    : path(TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite")),
      numbers{QStringLiteral("447700900001"), QStringLiteral("447700900002"), QStringLiteral("447700900003"),
              QStringLiteral("447700900004")}
{
    Outbox outbox(path);
    QString error;
    EXPECT_TRUE(outbox.open(&error)) << error.toStdString();
    OutboxEntry message;
    message.kind = 2;
    message.payload = QString(72 * 28, QLatin1Char('0'));
    message.pictureText = QStringLiteral("Happy birthday");
    for (const QString &number : numbers)
        message.recipients.append({0, number, QString(), {}});
    message.recipients[1].name = QStringLiteral("Ana");
    messageId = outbox.add(message, 2, &error).value();
    // The ids are given out by add(), so the entry is read back for them. Its states are a
    // snapshot from before the steps below, so only the ids are used from here on.
    const OutboxEntry entry = outbox.entry(messageId).value();
    for (const OutboxEntry::Recipient &recipient : entry.recipients)
        recipientIds.append(recipient.id);
    const auto part = [&](int recipient, int seq) { return entry.recipients[recipient].parts[seq].id; };
    // A part has to be claimed before its acceptance is recorded. The gateway id is made from the
    // part id, so no two parts share one.
    const auto accept = [&](qint64 id) {
        EXPECT_TRUE(outbox.claim(id));
        EXPECT_TRUE(outbox.accepted(id, QStringLiteral("gw-%1").arg(id)));
    };
    for (int seq : {0, 1}) {
        accept(part(0, seq));
        EXPECT_TRUE(outbox.reported(part(0, seq), PartState::Delivered));
    }
    // One accepted and one refused part make this recipient failed as a whole.
    accept(part(1, 0));
    EXPECT_TRUE(outbox.claim(part(1, 1)));
    EXPECT_TRUE(outbox.refused(part(1, 1), QStringLiteral("ERR: 114, Cannot route message")));
    accept(part(2, 0));
    plantSubmitting(path, part(2, 1));
}

QList<PartState> SampleOutbox::shownStates()
{
    return {PartState::Delivered, PartState::Failed, PartState::Unknown, PartState::Queued};
}

PartState SampleOutbox::partState(int recipient, int seq) const
{
    Outbox outbox(path);
    QString error;
    EXPECT_TRUE(outbox.open(&error)) << error.toStdString();
    // value() gives a default part for an index out of range instead of stopping the test.
    return outbox.entry(messageId).value().recipients.value(recipient).parts.value(seq).state;
}
