// The outbox's schema versions: a database of an earlier version is brought up to date with
// what it held, and one of a newer version is left alone.

#include "outbox/Outbox.h"
#include "outbox/OutboxSchema.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Runs `body` on a plain connection to the file.
template <typename Body>
void withDatabase(const QString &path, Body body)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        body(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

} // namespace

// A database of every earlier version is brought up to date with what it held, and what it
// held is found again by the look-ups the new version's indexes serve.
class OutboxSchemaMigrationTest : public testing::TestWithParam<int>
{
};

TEST_P(OutboxSchemaMigrationTest, EarlierVersionIsMigratedWithWhatItHeld)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    withDatabase(path, [](QSqlDatabase &db) {
        QString error;
        ASSERT_TRUE(OutboxSchema::createAt(db, GetParam(), &error)) << error.toStdString();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO message (id, kind, payload, created) VALUES (7, 3, 'hello', '2026-01-02T03:04:05.000Z')")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO recipient (id, message_id, number) VALUES (1, 7, '447700900001')")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO part (recipient_id, seq, state, gateway_id, updated) VALUES (1, 1, 'accepted', 'abc', '2026-01-02T03:04:06.000Z')")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO part (recipient_id, seq, state, updated) VALUES (1, 2, 'queued', '2026-01-02T03:04:06.000Z')")));
        EXPECT_EQ(OutboxSchema::version(db), GetParam());
    });

    Outbox outbox(path);
    QString error;
    ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
    const std::optional<OutboxEntry> entry = outbox.entry(7);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->payload, QStringLiteral("hello"));
    EXPECT_EQ(entry->gateway, QStringLiteral("CKL"));
    EXPECT_FALSE(entry->scheduled.isValid());
    ASSERT_EQ(entry->recipients.value(0).parts.size(), 2);
    const OutboxEntry::Part accepted = entry->recipients[0].parts[0];
    EXPECT_EQ(accepted.state, PartState::Accepted);
    EXPECT_EQ(accepted.gatewayId, QStringLiteral("abc"));
    EXPECT_EQ(outbox.partsByGatewayId(QStringLiteral("abc")), QList<qint64>{accepted.id});
    EXPECT_EQ(outbox.due(QDateTime::currentDateTimeUtc()), QList<qint64>{7});
    EXPECT_TRUE(outbox.reported(accepted.id, PartState::Delivered));
    EXPECT_EQ(outbox.partsByGatewayId(QStringLiteral("abc")), QList<qint64>{accepted.id});
    withDatabase(path, [](QSqlDatabase &db) {
        EXPECT_EQ(OutboxSchema::version(db), OutboxSchema::kVersion);
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'part'"
                                              " AND sql IS NOT NULL ORDER BY name")));
        QStringList indexes;
        while (query.next())
            indexes.append(query.value(0).toString());
        EXPECT_EQ(indexes, QStringList{QStringLiteral("part_by_state_gateway_id")});
    });
}

INSTANTIATE_TEST_SUITE_P(FromEachVersion, OutboxSchemaMigrationTest, testing::Range(1, OutboxSchema::kVersion));

// Delivery reports look their parts up by the gateway's id, and the window's, the runner's and
// the status poller's polls look them up by state: none of them may read a whole table, which
// for a bulk send's reports or a poll every few seconds would read every part ever sent.
TEST(OutboxSchemaTest, LookUpsOfPartsReadNoWholeTable)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    Outbox outbox(path);
    QString error;
    ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
    const QString kByState = QStringLiteral("(state=?)");
    // Each look-up and how it must search the index of parts.
    const QList<std::pair<QString, QString>> lookUps = {
        // Outbox::partsByGatewayId
        {QStringLiteral("SELECT id FROM part WHERE state IN ('queued','submitting','accepted','delivered','failed',"
                       "'expired','unknown','cancelled') AND gateway_id = 'abc' AND gateway_id != '' ORDER BY id"),
         QStringLiteral("(state=? AND gateway_id=?)")},
        // Outbox::markInterrupted
        {QStringLiteral("SELECT id, owner FROM part WHERE state = 'submitting'"),
         kByState},
        // Outbox::due and scheduledDue
        {QStringLiteral("SELECT DISTINCT m.id FROM message m JOIN recipient r ON r.message_id = m.id"
                       " JOIN part p ON p.recipient_id = r.id WHERE p.state = 'queued'"
                       " AND (m.scheduled = '' OR m.scheduled <= 'x') ORDER BY m.id LIMIT 1000"),
         kByState},
        {QStringLiteral("SELECT DISTINCT m.id FROM message m JOIN recipient r ON r.message_id = m.id"
                       " JOIN part p ON p.recipient_id = r.id WHERE p.state = 'queued'"
                       " AND m.scheduled <> '' AND m.scheduled <= 'x' ORDER BY m.id LIMIT 1000"),
         kByState},
        // Outbox::entries with a state
        {QStringLiteral("SELECT DISTINCT r.message_id FROM part p JOIN recipient r ON p.recipient_id = r.id"
                       " WHERE p.state = 'failed' ORDER BY r.message_id DESC LIMIT 1000"),
         kByState},
        // Outbox::awaitingReport
        {QStringLiteral("SELECT p.id, p.seq, p.gateway_id, p.updated, p.attempts FROM part p"
                       " JOIN recipient r ON p.recipient_id = r.id JOIN message m ON r.message_id = m.id"
                       " WHERE p.state = 'accepted' AND p.gateway_id != '' AND m.gateway = 'CKL' AND p.updated >= 'x'"
                       " ORDER BY p.id LIMIT 10000"),
         kByState},
    };
    withDatabase(path, [&](QSqlDatabase &db) {
        for (const auto &[lookUp, search] : lookUps) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + lookUp)) << lookUp.toStdString();
            QString plan;
            while (query.next())
                plan += query.value(3).toString() + QLatin1Char('\n');
            EXPECT_NE(plan.indexOf(QStringLiteral("INDEX part_by_state_gateway_id ") + search), -1)
                << lookUp.toStdString() << "\n" << plan.toStdString();
            EXPECT_EQ(plan.indexOf(QStringLiteral("SCAN")), -1) << lookUp.toStdString() << "\n" << plan.toStdString();
        }
    });
}

TEST(OutboxSchemaTest, NewerVersionIsRefusedAndLeftAsItWas)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    withDatabase(path, [](QSqlDatabase &db) {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version = 99")));
    });
    Outbox outbox(path);
    QString error;
    EXPECT_FALSE(outbox.open(&error));
    EXPECT_NE(error.indexOf(QStringLiteral("newer version")), -1) << error.toStdString();
    withDatabase(path, [](QSqlDatabase &db) { EXPECT_EQ(OutboxSchema::version(db), 99); });
}
