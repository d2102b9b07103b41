/*
 * Keeps outgoing messages in an SQLite file that several processes may use at once. A message has
 * recipients, and each recipient has numbered parts whose state drives the sending. After a
 * successful open, add stores a message; claim or claimRecipient takes queued parts for this
 * process; accepted, refused, unanswered or released records how the attempt ended, and reported a
 * later delivery report. These changes go through move, whose UPDATE names the allowed earlier
 * states, so two processes cannot both win the same change. Frequent statements are prepared once
 * and kept in m_prepared, the others are made for each call.
 */
#include "outbox/Outbox.h"

#include "outbox/OutboxCheckpoint.h"
#include "outbox/OutboxSchema.h"
#include "outbox/SenderProcess.h"
#include "platform/files/FileModes.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

#include <chrono>

namespace {

// How long a call waits for another process's transaction before it gives up.
constexpr int kBusyTimeoutMs = 10000;
// The page size of a new outbox.
constexpr int kPageBytes = 1024;

// UTC and a fixed width make the order of the texts the order of the times, which the comparisons
// in dueWhere and awaitingReport depend on. An invalid time becomes an empty text rather than a
// null one, which would be bound as NULL.
QString stamp(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("");
}

// The reverse of stamp: an empty text comes back as an invalid time.
QDateTime timeOf(const QVariant &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// A text for a NOT NULL column: a null string is stored as an empty one.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// Writes `value` as `digits` decimal digits, with leading zeros.
char *putDigits(char *at, unsigned value, int digits)
{
    // Filled from the right: 7 with two digits puts '7' at index 1, then '0' at index 0. Digits
    // beyond the given count are dropped.
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
    return at + digits;
}

// The time of a change, in the form stamp() writes (2026-01-02T03:04:05.678Z). Formatted
// here: QDateTime's formatting, or SQLite's strftime(), took more than binding the values of
// a whole change.
QString nowStamp()
{
    using namespace std::chrono;
    const auto now = floor<milliseconds>(system_clock::now());
    // system_clock counts from the Unix epoch, so rounding down to days gives midnight UTC, and
    // the rest is the time of day.
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{now - day};
    // Exactly 17 digits and 7 separators, with no room for a terminating zero; the length is
    // therefore passed to fromLatin1.
    char text[24];
    char *at = putDigits(text, unsigned(int(date.year())), 4);
    *at++ = '-';
    at = putDigits(at, unsigned(date.month()), 2);
    *at++ = '-';
    at = putDigits(at, unsigned(date.day()), 2);
    *at++ = 'T';
    at = putDigits(at, unsigned(time.hours().count()), 2);
    *at++ = ':';
    at = putDigits(at, unsigned(time.minutes().count()), 2);
    *at++ = ':';
    at = putDigits(at, unsigned(time.seconds().count()), 2);
    *at++ = '.';
    at = putDigits(at, unsigned(time.subseconds().count()), 3);
    *at = 'Z';
    return QString::fromLatin1(text, sizeof text);
}

// A state's name as a literal of a statement; the names are this program's own.
QString literal(PartState state)
{
    return QLatin1Char('\'') + PartStates::name(state) + QLatin1Char('\'');
}

// The SQLite connection under Qt's, for the options Qt's driver does not offer.
sqlite3 *connectionOf(const QSqlDatabase &db)
{
    // Qt hands the pointer out inside a QVariant. Its type name is compared before the cast,
    // because another type would be read as a pointer; on null the callers skip their
    // SQLite-specific steps.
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

// ", column = ..." for a text set to empty, or to the value bound to :column; nothing for a
// null text, which leaves the column as it is.
QString assignment(QStringView column, const QString &value)
{
    if (value.isNull())
        return QString();
    // For gateway_id, the value "abc" gives ", gateway_id = :gateway_id" and an empty value gives
    // ", gateway_id = ''". The second form has no placeholder, so nothing may be bound for it.
    return QStringLiteral(", %1 = %2").arg(column, value.isEmpty() ? QStringLiteral("''") : QStringLiteral(":%1").arg(column));
}

// Gives the state names as quoted literals for an IN list, such as 'queued','submitting', not as
// parameters to bind.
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

// Qt keeps its connections in a process-wide table by name, so a random name gives each Outbox a
// connection of its own. The database itself is opened in open.
Outbox::Outbox(QString path)
    : m_path(std::move(path)), m_connection(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_sender(SenderProcess::current()), m_checkpoint(std::make_unique<OutboxCheckpoint>(m_path, kBusyTimeoutMs))
{
}

Outbox::~Outbox()
{
    // The kept queries use the connection and have to go before it is closed and removed.
    m_prepared.clear();
    if (QSqlDatabase::contains(m_connection)) {
        {
            // The inner block ends the life of this handle before removeDatabase, which warns and
            // leaves queries unusable while a handle is still around. The checkpoint is closed
            // first, as the SQLite pointer is valid only while the database is open.
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            if (sqlite3 *connection = db.isOpen() ? connectionOf(db) : nullptr)
                m_checkpoint->close(connection);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

// Prepares the file, the connection and the tables, in that order. On failure it returns false
// with the reason in error, which must not be null.
bool Outbox::open(QString *error)
{
    // Folders and the file this creates are the user's alone; folders that exist keep their
    // mode.
    const QFileInfo file(m_path);
    if (!FileModes::makeFolders(file.absolutePath(), FileModes::kPrivateFolder)) {
        *error = QStringLiteral("Cannot create the folder %1").arg(file.absolutePath());
        return false;
    }
    // Done before SQLite sees the path, since SQLite would create a missing file with the default
    // mode. An empty file counts as a new database for it.
    if (!FileModes::makeFile(m_path, FileModes::kPrivateFile)) {
        *error = QStringLiteral("Cannot create %1").arg(m_path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // The driver reads its options while opening, so they have to be set before open.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        *error = QStringLiteral("Cannot open the outbox %1: %2").arg(m_path, db.lastError().text());
        return false;
    }
    if (sqlite3 *connection = connectionOf(db)) {
        keepLogOnClose(connection);
        m_checkpoint->attachTo(connection);
    }
    // A new outbox gets pages of 1 KiB, SQLite's size before 4 KiB became its default: each
    // change writes every page it touches (table, indexes) to the log whole, checksummed, and
    // the outbox's rows are a few dozen bytes. The pragma does nothing to an outbox that
    // exists; it keeps the size it was made with.
    exec(QStringLiteral("PRAGMA page_size = %1").arg(kPageBytes));
    QSqlQuery wal(db);
    if (!wal.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !wal.next()
        || wal.value(0).toString() != QLatin1String("wal")) {
        *error = QStringLiteral("The outbox %1 cannot keep a write-ahead log: %2").arg(m_path, wal.lastError().text());
        return false;
    }
    wal.finish();
    // SQLite keeps both settings per connection, so they are made at each open. With a write-ahead
    // log, NORMAL leaves out the sync at each commit: a power failure may lose the latest commits
    // but does not damage the database.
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
    // The false keeps Qt from opening a closed connection on its own.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(statement);
}

// Returns the query kept under key, and prepares it at first use. The text comes from a function
// so that later calls need not build it, which means one key must always stand for one text.
// Queries are held by pointer and stay where they are when m_prepared grows, so add can hold
// several references at once.
template <typename Text>
QSqlQuery &Outbox::prepared(quint32 key, Text statement)
{
    std::unique_ptr<QSqlQuery> &query = m_prepared[key];
    if (!query) {
        query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
        query->prepare(statement());
    }
    return *query;
}

// IMMEDIATE takes the write lock at the start, waiting up to the busy timeout. A plain BEGIN would
// take it at the first write, where a transaction that has already read can be refused without a
// wait.
QSqlQuery &Outbox::beginWriting()
{
    return prepared(kBegin, [] { return QStringLiteral("BEGIN IMMEDIATE"); });
}

QSqlQuery &Outbox::commitStatement()
{
    return prepared(kCommit, [] { return QStringLiteral("COMMIT"); });
}

// The sender as a quoted SQL literal, escaped by the driver. It can be part of kept statements
// because m_sender is set in the constructor and not changed afterwards.
QString Outbox::senderLiteral() const
{
    QSqlField owner(QStringLiteral("owner"), QMetaType(QMetaType::QString));
    owner.setValue(m_sender);
    return QSqlDatabase::database(m_connection, false).driver()->formatValue(owner);
}

// Stores the message, its recipients and their parts in one transaction, and returns the message
// id, or nothing when the whole was undone. parts counts per recipient: 3 recipients with 2 parts
// make 6 part rows, numbered 1 and 2 for each. A non-null claimed receives the part ids in that
// order.
std::optional<qint64> Outbox::add(const OutboxEntry &message, int parts, QString *error, QList<qint64> *claimed)
{
    const auto fail = [&](const QSqlQuery &query) -> std::optional<qint64> {
        *error = QStringLiteral("The outbox could not take the message: %1").arg(query.lastError().text());
        // If BEGIN itself failed there is nothing to roll back, and the failure of this statement
        // is ignored. The ids gathered so far belong to rows that no longer exist, so the list is
        // emptied.
        exec(QStringLiteral("ROLLBACK"));
        if (claimed)
            claimed->clear();
        return std::nullopt;
    };
    QSqlQuery &begin = beginWriting();
    if (!begin.exec())
        return fail(begin);
    QSqlQuery &insertMessage = prepared(kInsertMessage, [] {
        return QStringLiteral("INSERT INTO message (kind, payload, picture_text, network, sender, created, gateway, scheduled)"
                              " VALUES (:kind, :payload, :picture_text, :network, :sender, :created, :gateway, :scheduled)");
    });
    // One time for the whole message: its creation and the last change of its parts are equal.
    const QString now = nowStamp();
    insertMessage.bindValue(QStringLiteral(":kind"), message.kind);
    insertMessage.bindValue(QStringLiteral(":payload"), text(message.payload));
    insertMessage.bindValue(QStringLiteral(":picture_text"), text(message.pictureText));
    insertMessage.bindValue(QStringLiteral(":network"), text(message.network));
    insertMessage.bindValue(QStringLiteral(":sender"), text(message.sender));
    insertMessage.bindValue(QStringLiteral(":created"), now);
    insertMessage.bindValue(QStringLiteral(":gateway"), text(message.gateway));
    // A message without a valid time is stored with an empty text, which due treats as ready at
    // once.
    insertMessage.bindValue(QStringLiteral(":scheduled"), stamp(message.scheduled));
    if (!insertMessage.exec())
        return fail(insertMessage);
    const qint64 messageId = insertMessage.lastInsertId().toLongLong();
    QSqlQuery &insertRecipient = prepared(kInsertRecipient, [] {
        return QStringLiteral("INSERT INTO recipient (message_id, number, name) VALUES (:message_id, :number, :name)");
    });
    // Claimed parts are this process's, submitting and counted as an attempt, from the start.
    QSqlQuery &insertPart = prepared(claimed ? kInsertClaimedPart : kInsertQueuedPart, [&] {
        return QStringLiteral("INSERT INTO part (recipient_id, seq, state, updated, owner, attempts)"
                              " VALUES (:recipient_id, :seq, %1, :updated, %2, %3)")
            .arg(literal(claimed ? PartState::Submitting : PartState::Queued),
                 claimed ? senderLiteral() : QStringLiteral("''"), claimed ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // Bound values survive exec, so what is the same for all rows is bound once, ahead of the
    // loop.
    insertRecipient.bindValue(QStringLiteral(":message_id"), messageId);
    insertPart.bindValue(QStringLiteral(":updated"), now);
    for (const OutboxEntry::Recipient &recipient : message.recipients) {
        insertRecipient.bindValue(QStringLiteral(":number"), text(recipient.number));
        insertRecipient.bindValue(QStringLiteral(":name"), text(recipient.name));
        if (!insertRecipient.exec())
            return fail(insertRecipient);
        insertPart.bindValue(QStringLiteral(":recipient_id"), insertRecipient.lastInsertId());
        for (int seq = 1; seq <= parts; ++seq) {
            insertPart.bindValue(QStringLiteral(":seq"), seq);
            if (!insertPart.exec())
                return fail(insertPart);
            if (claimed)
                claimed->append(insertPart.lastInsertId().toLongLong());
        }
    }
    QSqlQuery &commit = commitStatement();
    if (!commit.exec())
        return fail(commit);
    return messageId;
}

// Moves one part to another state if it is now in one of the states in from, and returns whether
// exactly one row changed. Test and change are a single UPDATE: when two processes claim the same
// part, the second finds it no longer queued and gets false. A null gatewayId or reason leaves its
// column alone, an empty one clears it.
bool Outbox::move(qint64 partId, const QList<PartState> &from, PartState to, const QString &gatewayId,
                  const QString &reason, bool claiming)
{
    // A text set to nothing, to empty or to a bound value; an empty one needs no value bound.
    const auto setting = [](const QString &value) { return value.isNull() ? 0u : value.isEmpty() ? 1u : 2u; };
    quint32 fromStates = 0;
    for (PartState state : from)
        fromStates |= 1u << int(state);
    // The key holds everything that shapes the text: from states in bits 0 to 7, target in 8 to
    // 11, claiming in 12, gateway id in 13 and 14, error in 15 and 16. Accepting with an id and an
    // empty reason adds 2 << 13 and 1 << 15. A state numbered 8 or more would run into the
    // target's bits.
    const quint32 key = kMove | fromStates | quint32(to) << 8 | quint32(claiming) << 12 | setting(gatewayId) << 13
                        | setting(reason) << 15;
    QSqlQuery &query = prepared(key, [&] {
        QString statement = QStringLiteral("UPDATE part SET state = %1, updated = :updated").arg(literal(to));
        if (claiming)
            statement += QStringLiteral(", owner = %1, attempts = attempts + 1").arg(senderLiteral());
        statement += assignment(u"gateway_id", gatewayId) + assignment(u"error", reason);
        return statement + QStringLiteral(" WHERE id = :id AND state IN (%1)").arg(placeholders(from));
    });
    // Only setting 2 put a placeholder into the text, so only then is there something to bind.
    if (setting(gatewayId) == 2)
        query.bindValue(QStringLiteral(":gateway_id"), gatewayId);
    if (setting(reason) == 2)
        query.bindValue(QStringLiteral(":error"), reason);
    query.bindValue(QStringLiteral(":updated"), nowStamp());
    query.bindValue(QStringLiteral(":id"), partId);
    return query.exec() && query.numRowsAffected() == 1;
}

// Also records this process as owner and counts an attempt; markInterrupted later judges by that
// owner.
bool Outbox::claim(qint64 partId)
{
    return move(partId, {PartState::Queued}, PartState::Submitting, QString(), QString(), true);
}

// Claims all queued parts of a recipient or none of them. An empty list can mean that nothing was
// queued or that the database failed. The parts are read under the write lock, so no other process
// can change them before they are claimed.
QList<qint64> Outbox::claimRecipient(qint64 recipientId)
{
    if (!beginWriting().exec())
        return {};
    QSqlQuery &queued = prepared(kQueuedOfRecipient, [] {
        return QStringLiteral("SELECT id FROM part WHERE recipient_id = :recipient_id AND state = 'queued' ORDER BY seq");
    });
    queued.bindValue(QStringLiteral(":recipient_id"), recipientId);
    QList<qint64> parts;
    if (queued.exec())
        while (queued.next())
            parts.append(queued.value(0).toLongLong());
    // The query is kept beyond this call, so its read is ended explicitly.
    queued.finish();
    for (qint64 id : parts) {
        // One part that cannot be claimed undoes the claims already made in this loop.
        if (!claim(id)) {
            exec(QStringLiteral("ROLLBACK"));
            return {};
        }
    }
    if (!commitStatement().exec()) {
        exec(QStringLiteral("ROLLBACK"));
        return {};
    }
    return parts;
}

// Keeps the gateway's id, by which partsByGatewayId finds the part again, and clears an earlier
// error.
bool Outbox::accepted(qint64 partId, const QString &gatewayId)
{
    return move(partId, {PartState::Submitting}, PartState::Accepted, gatewayId, QStringLiteral(""), false);
}

bool Outbox::refused(qint64 partId, const QString &reason)
{
    return move(partId, {PartState::Submitting}, PartState::Failed, QString(), reason, false);
}

// Without an answer the gateway may or may not have taken the part. Unknown keeps it out of due,
// which selects queued parts, until resend puts it back.
bool Outbox::unanswered(qint64 partId, const QString &reason)
{
    return move(partId, {PartState::Submitting}, PartState::Unknown, QString(), reason, false);
}

// Puts the part back in the queue; the attempt counted by claim stays counted.
bool Outbox::released(qint64 partId)
{
    return move(partId, {PartState::Submitting}, PartState::Queued, QString(), QStringLiteral(""), false);
}

// Takes reports for accepted parts only, so a second report after a final one returns false.
// Accepted is allowed as the new state too: it renews the time and the reason while the part goes
// on waiting.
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
    // The ids are gathered first, so that no row changes under the running SELECT.
    QList<qint64> gone;
    while (query.next())
        if (!SenderProcess::isAlive(query.value(1).toString()))
            gone.append(query.value(0).toLongLong());
    int marked = 0;
    // move tests the state again, so a part that has left submitting since the SELECT is neither
    // changed nor counted.
    for (qint64 id : gone)
        marked += move(id, {PartState::Submitting}, PartState::Unknown, QString(),
                       QStringLiteral("The sender stopped while the gateway had it; check before resending"), false);
    return marked;
}

// Returns how many parts went back to the queue. Their attempts are not reset, so the next claim
// counts on from the old number.
int Outbox::resend(qint64 messageId)
{
    return moveParts(messageId, false, {PartState::Unknown, PartState::Failed}, PartState::Queued);
}

// Reaches queued parts only; those already submitting or further on keep their state.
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

// id is a recipient's when recipient is true, otherwise a message's. One UPDATE changes all
// matching parts together and clears their errors. The result is 0 both when nothing matched and
// when the statement failed.
int Outbox::moveParts(qint64 id, bool recipient, const QList<PartState> &from, PartState to)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    const QString which = recipient ? QStringLiteral("recipient_id = :id")
                                    : QStringLiteral("recipient_id IN (SELECT id FROM recipient WHERE message_id = :id)");
    query.prepare(QStringLiteral("UPDATE part SET state = %1, updated = :updated, error = '' WHERE state IN (%2) AND %3")
                      .arg(literal(to), placeholders(from), which));
    query.bindValue(QStringLiteral(":updated"), nowStamp());
    query.bindValue(QStringLiteral(":id"), id);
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
        // The join gives one row per part, sorted by recipient, so a new id starts a new
        // recipient: rows for 7, 7 and 8 make two recipients with 2 and 1 parts. Without that
        // order a recipient could appear twice. Recipients without parts give no row.
        if (entry.recipients.isEmpty() || entry.recipients.last().id != recipientId)
            entry.recipients.append({recipientId, query.value(1).toString(), query.value(2).toString(), {}});
        OutboxEntry::Part part;
        part.id = query.value(3).toLongLong();
        part.seq = query.value(4).toInt();
        // A state name this program does not know is read as Unknown.
        part.state = PartStates::fromName(query.value(5).toString()).value_or(PartState::Unknown);
        part.gatewayId = query.value(6).toString();
        part.error = query.value(7).toString();
        part.updated = timeOf(query.value(8));
        part.attempts = query.value(9).toInt();
        entry.recipients.last().parts.append(part);
    }
}

// Returns nothing when the message does not exist or cannot be read.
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

// The newest messages first, by id. With a state, these are the messages with at least one part in
// it, but each comes with all its parts.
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
    // The parentheses matter: dueWhere puts this text after an AND, and a bare OR would let in
    // messages with no queued part.
    return dueWhere(QStringLiteral("(m.scheduled = '' OR m.scheduled <= ?)"), when, limit);
}

QList<qint64> Outbox::scheduledDue(const QDateTime &when, int limit)
{
    // Empty texts are excluded by name, since they sort before every time and would pass the
    // comparison.
    return dueWhere(QStringLiteral("m.scheduled <> '' AND m.scheduled <= ?"), when, limit);
}

// The condition must contain exactly one question mark, which is bound before the limit. The joins
// yield a row for each queued part, and DISTINCT reduces them to one per message. Lowest ids come
// first.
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

// SQLite changes this number when another connection has committed, not for commits made on this
// one. A single value says nothing; two readings from the same Outbox have to be compared.
std::optional<qint64> Outbox::dataVersion()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

QList<qint64> Outbox::partsByGatewayId(const QString &gatewayId)
{
    // Parts are indexed by state first: naming every state lets the look-up seek the index
    // once for each instead of reading the whole table.
    QSqlQuery &query = prepared(kPartsByGatewayId, [] {
        QList<PartState> every;
        // Relies on the states being numbered from 0 without gaps and on Cancelled being the last;
        // a state added after it would not be searched.
        for (int state = 0; state <= int(PartState::Cancelled); ++state)
            every.append(PartState(state));
        // The last condition makes an empty id find nothing, instead of all parts that have no
        // gateway id yet.
        return QStringLiteral("SELECT id FROM part WHERE state IN (%1) AND gateway_id = :gateway_id AND gateway_id != ''"
                              " ORDER BY id")
            .arg(placeholders(every));
    });
    query.bindValue(QStringLiteral(":gateway_id"), gatewayId);
    QList<qint64> parts;
    if (query.exec())
        while (query.next())
            parts.append(query.value(0).toLongLong());
    query.finish();
    return parts;
}

// Accepted parts of one gateway that have an id to ask about and were last changed at since or
// later, lowest ids first. An invalid since becomes an empty text and sets no lower bound.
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
        // Not read from the row, because the WHERE clause admits this state only.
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
    // States form the outer loop so that rank decides, not the position of a part: delivered,
    // failed, delivered gives Failed. Delivered comes last and so needs all parts to be delivered.
    // An empty list counts as Queued.
    for (PartState state : kOrder)
        for (const OutboxEntry::Part &part : parts)
            if (part.state == state)
                return state;
    return PartState::Queued;
}
