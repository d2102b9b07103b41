#pragma once

#include <QSqlDatabase>
#include <QString>

// The outbox's tables and how a database of any earlier version is brought to the current
// one. The version is SQLite's user_version; each step runs in one transaction, so a
// database is always at one version or the next, never between.
//
//   1  message (kind, payload, picture text, network, sender, created), recipient (number,
//      name), part (sequence number, state, gateway id, error, updated)
//   2  message.gateway (the plug-in code that sends it) and message.scheduled (when it may
//      go, empty for at once); part.attempts and part.owner (the process submitting it); an
//      index of parts by state
//   3  an index of parts by gateway id, for delivery reports and status answers
//   4  the two indexes of parts replaced by one, by state and then gateway id, which serves
//      the look-ups of both
class OutboxSchema
{
public:
    static constexpr int kVersion = 4;

    // Brings the database to kVersion; false with the reason when it cannot (a database of
    // a newer version than this program knows among them).
    static bool migrate(QSqlDatabase &db, QString *error);
    // Creates exactly the tables of `version`, for tests of the migration from it.
    static bool createAt(QSqlDatabase &db, int version, QString *error);
    static int version(QSqlDatabase &db);

private:
    static bool step(QSqlDatabase &db, int to, QString *error);
};
