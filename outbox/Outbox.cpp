#include "outbox/Outbox.h"

#include "outbox/OutboxCheckpoint.h"
#include "outbox/OutboxSchema.h"
#include "outbox/SenderProcess.h"
#include "platform/files/FileModes.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

namespace {

// How long a call waits for another process's transaction before it gives up.
constexpr int kBusyTimeoutMs = 10000;

QString stamp(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("");
}

QDateTime timeOf(const QVariant &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// A text for a NOT NULL column: a null string is stored as an empty one.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// The time of a change as SQLite takes it while it writes, in the form stamp() writes
// (2026-01-02T03:04:05.678Z): no formatting and no bound value for every change.
const QString kNow = QStringLiteral("strftime('%Y-%m-%dT%H:%M:%fZ', 'now')");

// A state's name as a literal of a statement; the names are this program's own.
QString literal(PartState state)
{
    return QLatin1Char('\'') + PartStates::name(state) + QLatin1Char('\'');
}

// The SQLite connection under Qt's, for the options Qt's driver does not offer.
sqlite3 *connectionOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Closing the last connection would copy the write-ahead log into the database, sync both
// and delete the log, and the next sender would create and sync a new one: four syncs to
// disk for every short-lived sender such as `vantiro send`. The log is kept instead, and the
// next connection reads it; it is copied into the database, with its syncs, whenever it
// reaches its usual size (see OutboxCheckpoint). Nothing committed depends on this: a
// committed change is in the log whether or not it has been copied.
void keepLogOnClose(sqlite3 *connection)
{
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

QString placeholders(const QList<PartState> &states)
{
    QStringList names;
    for (PartState state : states)
        names.append(literal(state));
    return names.join(QLatin1Char(','));
}

} // namespace

QString Outbox::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Corvisk/Vantiro/outbox.sqlite");
}

Outbox::Outbox(QString path)
    : m_path(std::move(path)), m_connection(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_sender(SenderProcess::current()), m_checkpoint(std::make_unique<OutboxCheckpoint>(m_path, kBusyTimeoutMs))
{
}

Outbox::~Outbox()
{
    m_prepared.clear();
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            if (sqlite3 *connection = db.isOpen() ? connectionOf(db) : nullptr)
                m_checkpoint->close(connection);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool Outbox::open(QString *error)
{
    // Folders and the file this creates are the user's alone; folders that exist keep their
    // mode.
    const QFileInfo file(m_path);
    if (!FileModes::makeFolders(file.absolutePath(), FileModes::kPrivateFolder)) {
        *error = QStringLiteral("Cannot create the folder %1").arg(file.absolutePath());
        return false;
    }
    if (!FileModes::makeFile(m_path, FileModes::kPrivateFile)) {
        *error = QStringLiteral("Cannot create %1").arg(m_path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        *error = QStringLiteral("Cannot open the outbox %1: %2").arg(m_path, db.lastError().text());
        return false;
    }
    if (sqlite3 *connection = connectionOf(db)) {
        keepLogOnClose(connection);
        m_checkpoint->attachTo(connection);
    }
    QSqlQuery wal(db);
    if (!wal.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !wal.next()
        || wal.value(0).toString() != QLatin1String("wal")) {
        *error = QStringLiteral("The outbox %1 cannot keep a write-ahead log: %2").arg(m_path, wal.lastError().text());
        return false;
    }
    wal.finish();
    if (!exec(QStringLiteral("PRAGMA foreign_keys = ON")) || !exec(QStringLiteral("PRAGMA synchronous = NORMAL"))) {
        *error = QStringLiteral("Cannot set up the outbox %1: %2").arg(m_path, db.lastError().text());
        return false;
    }
    QString why;
    if (!OutboxSchema::migrate(db, &why)) {
        *error = QStringLiteral("The outbox %1 cannot be used: %2").arg(m_path, why);
        return false;
    }
    return true;
}

bool Outbox::exec(const QString &statement)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(statement);
}

QSqlQuery &Outbox::prepared(const QString &statement)
{
    std::unique_ptr<QSqlQuery> &query = m_prepared[statement];
    if (!query) {
        query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
        query->prepare(statement);
    }
    return *query;
}

std::optional<qint64> Outbox::add(const OutboxEntry &message, int parts, QString *error, QList<qint64> *claimed)
{
    const auto fail = [&](const QSqlQuery &query) -> std::optional<qint64> {
        *error = QStringLiteral("The outbox could not take the message: %1").arg(query.lastError().text());
        exec(QStringLiteral("ROLLBACK"));
        if (claimed)
            claimed->clear();
        return std::nullopt;
    };
    QSqlQuery &begin = prepared(QStringLiteral("BEGIN IMMEDIATE"));
    if (!begin.exec())
        return fail(begin);
    QSqlQuery &insertMessage = prepared(
        QStringLiteral("INSERT INTO message (kind, payload, picture_text, network, sender, created, gateway, scheduled)"
                       " VALUES (?, ?, ?, ?, ?, %1, ?, ?)")
            .arg(kNow));
    const QVariantList values = {message.kind,          text(message.payload), text(message.pictureText),
                                 text(message.network), text(message.sender),  text(message.gateway),
                                 stamp(message.scheduled)};
    for (int i = 0; i < values.size(); ++i)
        insertMessage.bindValue(i, values[i]);
    if (!insertMessage.exec())
        return fail(insertMessage);
    const qint64 messageId = insertMessage.lastInsertId().toLongLong();
    QSqlQuery &insertRecipient = prepared(QStringLiteral("INSERT INTO recipient (message_id, number, name) VALUES (?, ?, ?)"));
    QSqlQuery &insertPart = prepared(QStringLiteral("INSERT INTO part (recipient_id, seq, state, updated, owner, attempts)"
                                                    " VALUES (?, ?, %1, %2, ?, %3)")
                                         .arg(literal(claimed ? PartState::Submitting : PartState::Queued), kNow,
                                              claimed ? QStringLiteral("1") : QStringLiteral("0")));
    for (const OutboxEntry::Recipient &recipient : message.recipients) {
        insertRecipient.bindValue(0, messageId);
        insertRecipient.bindValue(1, text(recipient.number));
        insertRecipient.bindValue(2, text(recipient.name));
        if (!insertRecipient.exec())
            return fail(insertRecipient);
        const qint64 recipientId = insertRecipient.lastInsertId().toLongLong();
        for (int seq = 1; seq <= parts; ++seq) {
            insertPart.bindValue(0, recipientId);
            insertPart.bindValue(1, seq);
            insertPart.bindValue(2, claimed ? m_sender : QStringLiteral(""));
            if (!insertPart.exec())
                return fail(insertPart);
            if (claimed)
                claimed->append(insertPart.lastInsertId().toLongLong());
        }
    }
    QSqlQuery &commit = prepared(QStringLiteral("COMMIT"));
    if (!commit.exec())
        return fail(commit);
    return messageId;
}

bool Outbox::move(qint64 partId, const QList<PartState> &from, PartState to, const QString &gatewayId,
                  const QString &reason, bool claiming)
{
    QString statement = QStringLiteral("UPDATE part SET state = %1, updated = %2").arg(literal(to), kNow);
    if (claiming)
        statement += QStringLiteral(", owner = ?, attempts = attempts + 1");
    if (!gatewayId.isNull())
        statement += QStringLiteral(", gateway_id = ?");
    if (!reason.isNull())
        statement += QStringLiteral(", error = ?");
    statement += QStringLiteral(" WHERE id = ? AND state IN (%1)").arg(placeholders(from));
    QSqlQuery &query = prepared(statement);
    QVariantList values;
    if (claiming)
        values.append(m_sender);
    if (!gatewayId.isNull())
        values.append(gatewayId);
    if (!reason.isNull())
        values.append(reason);
    values.append(partId);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    return query.exec() && query.numRowsAffected() == 1;
}

bool Outbox::claim(qint64 partId)
{
    return move(partId, {PartState::Queued}, PartState::Submitting, QString(), QString(), true);
}

QList<qint64> Outbox::claimRecipient(qint64 recipientId)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return {};
    query.prepare(QStringLiteral("SELECT id FROM part WHERE recipient_id = ? AND state = 'queued' ORDER BY seq"));
    query.addBindValue(recipientId);
    QList<qint64> parts;
    if (query.exec())
        while (query.next())
            parts.append(query.value(0).toLongLong());
    for (qint64 id : parts) {
        if (!claim(id)) {
            exec(QStringLiteral("ROLLBACK"));
            return {};
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        exec(QStringLiteral("ROLLBACK"));
        return {};
    }
    return parts;
}

bool Outbox::accepted(qint64 partId, const QString &gatewayId)
{
    return move(partId, {PartState::Submitting}, PartState::Accepted, gatewayId, QStringLiteral(""), false);
}

bool Outbox::refused(qint64 partId, const QString &reason)
{
    return move(partId, {PartState::Submitting}, PartState::Failed, QString(), reason, false);
}

bool Outbox::unanswered(qint64 partId, const QString &reason)
{
    return move(partId, {PartState::Submitting}, PartState::Unknown, QString(), reason, false);
}

bool Outbox::released(qint64 partId)
{
    return move(partId, {PartState::Submitting}, PartState::Queued, QString(), QStringLiteral(""), false);
}

bool Outbox::reported(qint64 partId, PartState state, const QString &reason)
{
    if (state != PartState::Delivered && state != PartState::Failed && state != PartState::Expired
        && state != PartState::Accepted)
        return false;
    return move(partId, {PartState::Accepted}, state, QString(), reason.isNull() ? QStringLiteral("") : reason, false);
}

int Outbox::markInterrupted()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT id, owner FROM part WHERE state = 'submitting'")))
        return 0;
    QList<qint64> gone;
    while (query.next())
        if (!SenderProcess::isAlive(query.value(1).toString()))
            gone.append(query.value(0).toLongLong());
    int marked = 0;
    for (qint64 id : gone)
        marked += move(id, {PartState::Submitting}, PartState::Unknown, QString(),
                       QStringLiteral("The sender stopped while the gateway had it; check before resending"), false);
    return marked;
}

int Outbox::resend(qint64 messageId)
{
    return moveParts(messageId, false, {PartState::Unknown, PartState::Failed}, PartState::Queued);
}

int Outbox::cancel(qint64 messageId)
{
    return moveParts(messageId, false, {PartState::Queued}, PartState::Cancelled);
}

int Outbox::resendRecipient(qint64 recipientId)
{
    return moveParts(recipientId, true, {PartState::Unknown, PartState::Failed}, PartState::Queued);
}

int Outbox::cancelRecipient(qint64 recipientId)
{
    return moveParts(recipientId, true, {PartState::Queued}, PartState::Cancelled);
}

int Outbox::moveParts(qint64 id, bool recipient, const QList<PartState> &from, PartState to)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    const QString which = recipient ? QStringLiteral("recipient_id = ?")
                                    : QStringLiteral("recipient_id IN (SELECT id FROM recipient WHERE message_id = ?)");
    query.prepare(QStringLiteral("UPDATE part SET state = %1, updated = %2, error = '' WHERE state IN (%3) AND %4")
                      .arg(literal(to), kNow, placeholders(from), which));
    query.addBindValue(id);
    return query.exec() ? query.numRowsAffected() : 0;
}

void Outbox::readRecipients(OutboxEntry &entry)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT r.id, r.number, r.name, p.id, p.seq, p.state, p.gateway_id, p.error, p.updated, p.attempts"
                                 " FROM recipient r JOIN part p ON p.recipient_id = r.id WHERE r.message_id = ?"
                                 " ORDER BY r.id, p.seq"));
    query.addBindValue(entry.id);
    if (!query.exec())
        return;
    while (query.next()) {
        const qint64 recipientId = query.value(0).toLongLong();
        if (entry.recipients.isEmpty() || entry.recipients.last().id != recipientId)
            entry.recipients.append({recipientId, query.value(1).toString(), query.value(2).toString(), {}});
        OutboxEntry::Part part;
        part.id = query.value(3).toLongLong();
        part.seq = query.value(4).toInt();
        part.state = PartStates::fromName(query.value(5).toString()).value_or(PartState::Unknown);
        part.gatewayId = query.value(6).toString();
        part.error = query.value(7).toString();
        part.updated = timeOf(query.value(8));
        part.attempts = query.value(9).toInt();
        entry.recipients.last().parts.append(part);
    }
}

std::optional<OutboxEntry> Outbox::entry(qint64 messageId)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT id, kind, payload, picture_text, network, sender, gateway, created, scheduled"
                                 " FROM message WHERE id = ?"));
    query.addBindValue(messageId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    OutboxEntry entry;
    entry.id = query.value(0).toLongLong();
    entry.kind = query.value(1).toInt();
    entry.payload = query.value(2).toString();
    entry.pictureText = query.value(3).toString();
    entry.network = query.value(4).toString();
    entry.sender = query.value(5).toString();
    entry.gateway = query.value(6).toString();
    entry.created = timeOf(query.value(7));
    entry.scheduled = timeOf(query.value(8));
    readRecipients(entry);
    return entry;
}

QList<OutboxEntry> Outbox::entries(std::optional<PartState> state, int limit)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (state) {
        query.prepare(QStringLiteral("SELECT DISTINCT r.message_id FROM part p JOIN recipient r ON p.recipient_id = r.id"
                                     " WHERE p.state = ? ORDER BY r.message_id DESC LIMIT ?"));
        query.addBindValue(PartStates::name(*state));
    } else {
        query.prepare(QStringLiteral("SELECT id FROM message ORDER BY id DESC LIMIT ?"));
    }
    query.addBindValue(limit);
    QList<qint64> ids;
    if (query.exec())
        while (query.next())
            ids.append(query.value(0).toLongLong());
    QList<OutboxEntry> result;
    for (qint64 id : ids)
        if (std::optional<OutboxEntry> found = entry(id))
            result.append(*found);
    return result;
}

QList<qint64> Outbox::due(const QDateTime &when, int limit)
{
    return dueWhere(QStringLiteral("(m.scheduled = '' OR m.scheduled <= ?)"), when, limit);
}

QList<qint64> Outbox::scheduledDue(const QDateTime &when, int limit)
{
    return dueWhere(QStringLiteral("m.scheduled <> '' AND m.scheduled <= ?"), when, limit);
}

QList<qint64> Outbox::dueWhere(const QString &scheduled, const QDateTime &when, int limit)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT DISTINCT m.id FROM message m JOIN recipient r ON r.message_id = m.id"
                                 " JOIN part p ON p.recipient_id = r.id"
                                 " WHERE p.state = 'queued' AND %1 ORDER BY m.id LIMIT ?").arg(scheduled));
    query.addBindValue(stamp(when));
    query.addBindValue(limit);
    QList<qint64> ids;
    if (query.exec())
        while (query.next())
            ids.append(query.value(0).toLongLong());
    return ids;
}

std::optional<qint64> Outbox::dataVersion()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

QList<qint64> Outbox::partsByGatewayId(const QString &gatewayId)
{
    QSqlQuery &query = prepared(QStringLiteral("SELECT id FROM part WHERE gateway_id = ? AND gateway_id != '' ORDER BY id"));
    query.bindValue(0, gatewayId);
    QList<qint64> parts;
    if (query.exec())
        while (query.next())
            parts.append(query.value(0).toLongLong());
    query.finish();
    return parts;
}

QList<OutboxEntry::Part> Outbox::awaitingReport(const QString &gateway, const QDateTime &since, int limit)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT p.id, p.seq, p.gateway_id, p.updated, p.attempts FROM part p"
                                 " JOIN recipient r ON p.recipient_id = r.id JOIN message m ON r.message_id = m.id"
                                 " WHERE p.state = 'accepted' AND p.gateway_id != '' AND m.gateway = ? AND p.updated >= ?"
                                 " ORDER BY p.id LIMIT ?"));
    query.addBindValue(gateway);
    query.addBindValue(stamp(since));
    query.addBindValue(limit);
    QList<OutboxEntry::Part> parts;
    if (!query.exec())
        return parts;
    while (query.next()) {
        OutboxEntry::Part part;
        part.id = query.value(0).toLongLong();
        part.seq = query.value(1).toInt();
        part.state = PartState::Accepted;
        part.gatewayId = query.value(2).toString();
        part.updated = timeOf(query.value(3));
        part.attempts = query.value(4).toInt();
        parts.append(part);
    }
    return parts;
}

PartState Outbox::rollUp(const QList<OutboxEntry::Part> &parts)
{
    // The order in which a part's state speaks for the recipient's.
    static const PartState kOrder[] = {PartState::Failed,    PartState::Expired,  PartState::Unknown,
                                       PartState::Cancelled, PartState::Queued,   PartState::Submitting,
                                       PartState::Accepted,  PartState::Delivered};
    for (PartState state : kOrder)
        for (const OutboxEntry::Part &part : parts)
            if (part.state == state)
                return state;
    return PartState::Queued;
}
