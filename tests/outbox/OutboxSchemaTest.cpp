// The outbox's schema versions: a database of the first version is brought up to date with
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

TEST(OutboxSchemaTest, FirstVersionIsMigratedWithWhatItHeld)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    withDatabase(path, [](QSqlDatabase &db) {
        QString error;
        ASSERT_TRUE(OutboxSchema::createAt(db, 1, &error)) << error.toStdString();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO message (id, kind, payload, created) VALUES (7, 3, 'hello', '2026-01-02T03:04:05.000Z')")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO recipient (id, message_id, number) VALUES (1, 7, '447700900001')")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO part (recipient_id, seq, state, gateway_id, updated) VALUES (1, 1, 'accepted', 'abc', '2026-01-02T03:04:06.000Z')")));
        EXPECT_EQ(OutboxSchema::version(db), 1);
    });

    Outbox outbox(path);
    QString error;
    ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
    const std::optional<OutboxEntry> entry = outbox.entry(7);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->payload, QStringLiteral("hello"));
    EXPECT_EQ(entry->gateway, QStringLiteral("CKL"));
    EXPECT_FALSE(entry->scheduled.isValid());
    EXPECT_EQ(entry->recipients.value(0).parts.value(0).state, PartState::Accepted);
    EXPECT_EQ(entry->recipients.value(0).parts.value(0).gatewayId, QStringLiteral("abc"));
    EXPECT_TRUE(outbox.reported(entry->recipients[0].parts[0].id, PartState::Delivered));
    withDatabase(path, [](QSqlDatabase &db) { EXPECT_EQ(OutboxSchema::version(db), OutboxSchema::kVersion); });
}

// Every delivery report looks its part up by the gateway's id: a bulk send's reports must not
// each read the whole part table.
TEST(OutboxSchemaTest, PartsAreFoundByGatewayIdWithoutReadingTheTable)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    Outbox outbox(path);
    QString error;
    ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
    withDatabase(path, [](QSqlDatabase &db) {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM part WHERE gateway_id = 'abc' AND gateway_id != ''")));
        QString plan;
        while (query.next())
            plan += query.value(3).toString() + QLatin1Char('\n');
        EXPECT_NE(plan.indexOf(QStringLiteral("INDEX part_by_gateway_id")), -1) << plan.toStdString();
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
