#pragma once

#include "outbox/OutboxEntry.h"
#include "outbox/PartState.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class OutboxCheckpoint;
class QSqlQuery;

// The outbox: every message kept in an SQLite database until each of its parts has reached
// a final state. Each state change is one transaction, and a part is marked submitting in a
// transaction of its own before the gateway is called, so that a sender that dies leaves
// nothing it cannot account for: after it, such a part is "unknown" and goes again only
// when the user says so. Several processes may use one outbox at once (WAL mode, waits on a
// busy database); a part is claimed by exactly one of them.
//
// What a commit promises (synchronous = NORMAL in WAL mode): once a call has returned, its
// change survives the death of any process, `kill -9` included, because it is in the log
// the system holds. The log is synced to disk only when SQLite copies it into the database
// (every thousand pages or so), so a power cut or a crash of the system itself can lose the
// last changes. It cannot reorder them: the log is read back only as far as it is whole, so
// a part is never found accepted without the submitting that came before, and at most once
// still holds.
//
// One object is one connection, for the thread that made it.
class Outbox
{
public:
    // <user data folder>/Corvisk/Vantiro/outbox.sqlite
    static QString defaultPath();

    explicit Outbox(QString path = defaultPath());
    ~Outbox();
    Outbox(const Outbox &) = delete;
    Outbox &operator=(const Outbox &) = delete;

    // Opens (creating the folder 0700 and the file 0600 when missing) and brings the schema
    // up to date; false with the reason in `error`.
    bool open(QString *error);
    QString path() const { return m_path; }

    // Adds a message with `parts` parts for each recipient, all queued; its id, or nothing
    // with the reason in `error`. With `claimed`, for a sender about to send it, the parts
    // are claimed by this process in the same transaction instead, and their ids go there.
    std::optional<qint64> add(const OutboxEntry &message, int parts, QString *error, QList<qint64> *claimed = nullptr);

    // queued → submitting, owned by this process. False when the part is no longer queued
    // (another sender took it, or it was cancelled).
    bool claim(qint64 partId);
    // Every queued part of one recipient, claimed in one transaction; their ids (none when
    // another sender has them or they were cancelled).
    QList<qint64> claimRecipient(qint64 recipientId);
    // submitting → accepted with the gateway's id, or → failed with the reason.
    bool accepted(qint64 partId, const QString &gatewayId);
    bool refused(qint64 partId, const QString &reason);
    // submitting → unknown with the reason: the gateway did not answer in time and may have
    // taken the part.
    bool unanswered(qint64 partId, const QString &reason);
    // submitting → queued: the gateway said it took nothing and the part is to go again
    // (a gateway that throttles).
    bool released(qint64 partId);
    // What a delivery report says of an accepted part: delivered, failed or expired (or
    // accepted again, for a report that the message is buffered).
    bool reported(qint64 partId, PartState state, const QString &reason = QString());
    // Parts submitting for a sender that no longer runs become unknown; their number.
    int markInterrupted();
    // Unknown and failed parts of a message go back to queued, at the user's word; the
    // number of parts requeued.
    int resend(qint64 messageId);
    // Queued parts of a message become cancelled; the number cancelled.
    int cancel(qint64 messageId);
    // The same for the parts to one recipient of a message only.
    int resendRecipient(qint64 recipientId);
    int cancelRecipient(qint64 recipientId);

    std::optional<OutboxEntry> entry(qint64 messageId);
    // Messages newest first; with a state, only those with a part in it.
    QList<OutboxEntry> entries(std::optional<PartState> state = std::nullopt, int limit = 1000);
    // Messages with queued parts that may go at `now`, oldest first.
    QList<qint64> due(const QDateTime &now, int limit = 1000);
    // Of those, the messages that were kept for a time, which has come; oldest first.
    QList<qint64> scheduledDue(const QDateTime &now, int limit = 1000);
    // A number that changes whenever another connection (of this process or another) has
    // committed a change since the last call; this connection's own changes leave it. Lets a
    // reader that polls skip reading what has not changed. Nothing when it cannot be read.
    std::optional<qint64> dataVersion();
    // Every part its gateway id belongs to, in order: one id covers all of a recipient's
    // parts where the gateway split the message itself (a long text).
    QList<qint64> partsByGatewayId(const QString &gatewayId);
    // Accepted parts that carry a gateway id, of messages sent through the plug-in code
    // `gateway`, last changed at `since` or later: those a status query can still ask
    // about, oldest first.
    QList<OutboxEntry::Part> awaitingReport(const QString &gateway, const QDateTime &since, int limit = 10000);

    // A recipient's state rolled up from its parts: delivered only when all are; otherwise
    // the least advanced state, failures and unknowns first.
    static PartState rollUp(const QList<OutboxEntry::Part> &parts);

private:
    bool move(qint64 partId, const QList<PartState> &from, PartState to, const QString &gatewayId,
              const QString &reason, bool claiming);
    // Every part of the message (or of the recipient, when `recipient`) in one of `from` goes
    // to `to` (its error cleared); the number moved.
    int moveParts(qint64 id, bool recipient, const QList<PartState> &from, PartState to);
    bool exec(const QString &statement);
    // The messages with queued parts whose time, by the condition `scheduled` on m.scheduled
    // with one place for `when`, has come.
    QList<qint64> dueWhere(const QString &scheduled, const QDateTime &when, int limit);
    // The statements this connection keeps prepared, each under its own key; a state change
    // (move) has one for each of its forms. Qt binds a value to a named placeholder by a
    // look-up, where binding by position first formats a name for the position, which made
    // up most of what a bound value cost; the statements name theirs.
    enum Statement : quint32 {
        kBegin = 1u << 24,
        kCommit = 2u << 24,
        kInsertMessage = 3u << 24,
        kInsertRecipient = 4u << 24,
        kInsertQueuedPart = 5u << 24,
        kInsertClaimedPart = 6u << 24,
        kPartsByGatewayId = 7u << 24,
        kQueuedOfRecipient = 8u << 24,
        kMove = 9u << 24,
    };
    // The statement under `key`, prepared from `statement()` at its first use on this
    // connection and kept for the next.
    template <typename Text>
    QSqlQuery &prepared(quint32 key, Text statement);
    // BEGIN IMMEDIATE (a transaction that writes, waiting for another process's to end) and
    // COMMIT, prepared.
    QSqlQuery &beginWriting();
    QSqlQuery &commitStatement();
    // This process as the owner of the parts it claims, as a literal of a statement.
    QString senderLiteral() const;
    void readRecipients(OutboxEntry &entry);

    QString m_path;
    QString m_connection;
    QString m_sender;
    std::map<quint32, std::unique_ptr<QSqlQuery>> m_prepared;
    // Told of each commit of the connection, which ~Outbox closes before it goes.
    std::unique_ptr<OutboxCheckpoint> m_checkpoint;
};
