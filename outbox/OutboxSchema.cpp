#include "outbox/OutboxSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// What each step runs to reach its version from the one before.
QStringList statementsFor(int version)
{
    switch (version) {
    case 1:
        return {
            QStringLiteral("CREATE TABLE message (id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, payload TEXT NOT NULL,"
                           " picture_text TEXT NOT NULL DEFAULT '', network TEXT NOT NULL DEFAULT '',"
                           " sender TEXT NOT NULL DEFAULT '', created TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE recipient (id INTEGER PRIMARY KEY,"
                           " message_id INTEGER NOT NULL REFERENCES message(id) ON DELETE CASCADE,"
                           " number TEXT NOT NULL, name TEXT NOT NULL DEFAULT '', UNIQUE (message_id, number))"),
            QStringLiteral("CREATE TABLE part (id INTEGER PRIMARY KEY,"
                           " recipient_id INTEGER NOT NULL REFERENCES recipient(id) ON DELETE CASCADE,"
                           " seq INTEGER NOT NULL, state TEXT NOT NULL, gateway_id TEXT NOT NULL DEFAULT '',"
                           " error TEXT NOT NULL DEFAULT '', updated TEXT NOT NULL, UNIQUE (recipient_id, seq))"),
        };
    case 2:
        return {
            QStringLiteral("ALTER TABLE message ADD COLUMN gateway TEXT NOT NULL DEFAULT 'CKL'"),
            QStringLiteral("ALTER TABLE message ADD COLUMN scheduled TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("ALTER TABLE part ADD COLUMN attempts INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("ALTER TABLE part ADD COLUMN owner TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("CREATE INDEX part_by_state ON part (state)"),
        };
    case 3:
        // A delivery report or status answer names its part by the gateway's id alone.
        return {
            QStringLiteral("CREATE INDEX part_by_gateway_id ON part (gateway_id) WHERE gateway_id != ''"),
        };
    case 4:
        // One index for both: the polls' look-ups by state and the reports' by gateway id
        // (over every state, see Outbox::partsByGatewayId). Every change of a part's state
        // writes each index it touches to the log, so one index instead of two writes a
        // page less for each part sent.
        return {
            QStringLiteral("DROP INDEX part_by_gateway_id"),
            QStringLiteral("DROP INDEX part_by_state"),
            QStringLiteral("CREATE INDEX part_by_state_gateway_id ON part (state, gateway_id)"),
        };
    default:
        return {};
    }
}

bool run(QSqlDatabase &db, const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace

int OutboxSchema::version(QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA user_version")) && query.next() ? query.value(0).toInt() : -1;
}

bool OutboxSchema::step(QSqlDatabase &db, int to, QString *error)
{
    // IMMEDIATE: a second process migrating at the same moment waits here, then finds the
    // step done.
    if (!run(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    const int at = version(db);
    if (at >= to)
        return run(db, QStringLiteral("COMMIT"), error);
    for (const QString &statement : statementsFor(to)) {
        if (!run(db, statement, error)) {
            QString ignored;
            run(db, QStringLiteral("ROLLBACK"), &ignored);
            return false;
        }
    }
    if (!run(db, QStringLiteral("PRAGMA user_version = %1").arg(to), error) || !run(db, QStringLiteral("COMMIT"), error)) {
        QString ignored;
        run(db, QStringLiteral("ROLLBACK"), &ignored);
        return false;
    }
    return true;
}

bool OutboxSchema::migrate(QSqlDatabase &db, QString *error)
{
    const int at = version(db);
    if (at < 0) {
        *error = QStringLiteral("The outbox's version cannot be read: %1").arg(db.lastError().text());
        return false;
    }
    if (at > kVersion) {
        *error = QStringLiteral("The outbox was written by a newer version of Vantiro (schema %1; this one knows %2)")
                     .arg(at)
                     .arg(kVersion);
        return false;
    }
    for (int to = at + 1; to <= kVersion; ++to)
        if (!step(db, to, error))
            return false;
    return true;
}

bool OutboxSchema::createAt(QSqlDatabase &db, int version, QString *error)
{
    for (int v = 1; v <= version; ++v)
        if (!step(db, v, error))
            return false;
    return true;
}
