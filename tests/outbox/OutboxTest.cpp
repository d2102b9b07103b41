// The outbox on a real SQLite file: its states, its recovery after a dead sender, and two
// processes sending from it at once.

#include "outbox/Outbox.h"
#include "outbox/SenderProcess.h"
#include "tests/support/TestEnvironment.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// These tests drive the outbox against a database file in a temporary directory, building messages
// with logoTo and opening the file through OpenOutbox. A test adds a message, moves its parts on
// by id, then reads the message back through entry(), so what it checks is what was stored and not
// a copy in memory. A part has to be claimed before an answer for it can be recorded, either by a
// call to claim or by passing add() a list, which returns the ids of parts already claimed. Dead
// senders are imitated by writing an owner straight into the table, or by running the claimer
// program and letting it end.
OutboxEntry logoTo(const QStringList &numbers)
{
    OutboxEntry message;
    message.kind = 1;
    message.payload = QString(72 * 14, QLatin1Char('1'));
    message.network = QStringLiteral("234 15");
    // The recipients carry no parts here. The number of parts for each recipient is the second
    // argument of add(), so two numbers added with 3 give six parts.
    for (const QString &number : numbers)
        message.recipients.append({0, number, QString(), {}});
    return message;
}

// Opens the outbox on construction and closes it when the scope ends, which the tests about
// closing and about a second process rely on. A failed open is reported with EXPECT, since a fatal
// assertion cannot be used in a constructor; the test runs on, and can check `opened` itself.
struct OpenOutbox
{
    // The default argument is evaluated for each construction, so makeTempDir is called again for
    // each box made without a path. Tests that reopen a file or share it with another process pass
    // the path themselves.
    explicit OpenOutbox(const QString &path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite"))
        : outbox(path)
    {
        QString error;
        opened = outbox.open(&error);
        EXPECT_TRUE(opened) << error.toStdString();
    }
    // Reads the whole message again on each call, so the result shows the state after the latest
    // change. `recipient` and `seq` are positions from 0, while the stored seq counts from 1:
    // position 2 holds seq 3. A position out of range gives a default part and no crash, but an
    // unknown message id throws from the optional.
    OutboxEntry::Part part(qint64 messageId, int recipient = 0, int seq = 0)
    {
        return outbox.entry(messageId).value().recipients.value(recipient).parts.value(seq);
    }
    Outbox outbox;
    bool opened = false;
};

// Sets a part's state and owner directly, as a sender that died would have left it.
void plant(const QString &path, qint64 partId, const QString &state, const QString &owner)
{
    {
        // A connection of its own, under its own name, keeps this write apart from the one the
        // outbox holds. The inner block matters: the query and the database handle must be gone
        // before removeDatabase, or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plant"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The update has no condition on the present state, so it can make moves the outbox would
        // refuse. Gateway id, error and attempts stay as they were.
        query.prepare(QStringLiteral("UPDATE part SET state = ?, owner = ? WHERE id = ?"));
        query.addBindValue(state);
        query.addBindValue(owner);
        query.addBindValue(partId);
        ASSERT_TRUE(query.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plant"));
}

// Gives an owner text for a process that is not running: it runs a command that ends at once and
// waits for it. When QProcess reports 0 as the id, 999999 stands in, giving "999999:1".
QString deadSender()
{
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    gone.waitForFinished();
    return QStringLiteral("%1:1").arg(gone.processId() ? gone.processId() : 999999);
}

} // namespace

// Each case brings a new part to a starting state, tries one step, and checks both the answer and
// the state left behind. For "delivered twice" the part goes through claim, accept and deliver,
// then the second deliver must return false and leave it Delivered.
TEST(OutboxTest, EachTransitionIsTakenOnlyFromItsOwnState)
{
    using Step = bool (*)(Outbox &, qint64);
    struct Case
    {
        const char *name;
        // Steps are plain function pointers, so the lambdas below must capture nothing; the outbox
        // and the part id come in as arguments.
        QList<Step> before;
        Step step;
        bool allowed;
        PartState after;
    };
    const Step claim = [](Outbox &o, qint64 id) { return o.claim(id); };
    const Step accept = [](Outbox &o, qint64 id) { return o.accepted(id, QStringLiteral("gw-1")); };
    const Step refuse = [](Outbox &o, qint64 id) { return o.refused(id, QStringLiteral("ERR: 114")); };
    const Step deliver = [](Outbox &o, qint64 id) { return o.reported(id, PartState::Delivered); };
    const Step expire = [](Outbox &o, qint64 id) { return o.reported(id, PartState::Expired); };
    // Queued is a state like the others to reported(), but no gateway report may put a part back
    // in the queue, where it would be sent again.
    const Step queuedAgain = [](Outbox &o, qint64 id) { return o.reported(id, PartState::Queued); };
    const Step release = [](Outbox &o, qint64 id) { return o.released(id); };
    const Step unanswered = [](Outbox &o, qint64 id) { return o.unanswered(id, QStringLiteral("no answer in time")); };
    const Case cases[] = {
        {"queued is claimed", {}, claim, true, PartState::Submitting},
        {"claimed twice", {claim}, claim, false, PartState::Submitting},
        {"accepted after claim", {claim}, accept, true, PartState::Accepted},
        {"refused after claim", {claim}, refuse, true, PartState::Failed},
        {"accepted without claim", {}, accept, false, PartState::Queued},
        {"delivered after accept", {claim, accept}, deliver, true, PartState::Delivered},
        {"expired after accept", {claim, accept}, expire, true, PartState::Expired},
        {"delivered before accept", {claim}, deliver, false, PartState::Submitting},
        {"delivered twice", {claim, accept, deliver}, deliver, false, PartState::Delivered},
        {"a report cannot requeue", {claim, accept}, queuedAgain, false, PartState::Accepted},
        {"refused cannot be accepted", {claim, refuse}, accept, false, PartState::Failed},
        {"released after claim", {claim}, release, true, PartState::Queued},
        {"accepted cannot be released", {claim, accept}, release, false, PartState::Accepted},
        {"unanswered after claim", {claim}, unanswered, true, PartState::Unknown},
        {"unanswered without claim", {}, unanswered, false, PartState::Queued},
        {"accepted cannot become unanswered", {claim, accept}, unanswered, false, PartState::Accepted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new outbox for each case keeps a part's history to the steps listed in that case.
        OpenOutbox box;
        QString error;
        const qint64 id = box.outbox.add(logoTo({QStringLiteral("447700900001")}), 1, &error).value();
        const qint64 part = box.part(id).id;
        // The preparing steps must succeed. Otherwise a step refused because the part never
        // reached its starting state would look like the refusal under test.
        for (Step before : c.before)
            ASSERT_TRUE(before(box.outbox, part)) << c.name;
        EXPECT_EQ(c.step(box.outbox, part), c.allowed) << c.name;
        // The state is checked after a refusal too: returning false is not enough, the stored part
        // must also be unchanged.
        EXPECT_EQ(box.part(id).state, c.after) << c.name;
    }
}

// Claiming by recipient takes the three parts in one call and returns their ids in sending order.
// An empty list on the second call tells a rival sender that there is nothing left for it to send.
TEST(OutboxTest, RecipientClaimTakesItsQueuedPartsOnlyOnce)
{
    OpenOutbox box;
    QString error;
    const qint64 id = box.outbox.add(logoTo({QStringLiteral("447700900001"), QStringLiteral("447700900002")}), 3, &error).value();
    const OutboxEntry entry = box.outbox.entry(id).value();
    const QList<qint64> first = box.outbox.claimRecipient(entry.recipients[0].id);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0], entry.recipients[0].parts[0].id);
    EXPECT_TRUE(box.outbox.claimRecipient(entry.recipients[0].id).isEmpty());
    // `entry` was read before the claim and still shows the parts as queued, so the message is
    // read again.
    const OutboxEntry claimed = box.outbox.entry(id).value();
    for (const OutboxEntry::Part &part : claimed.recipients[0].parts)
        EXPECT_EQ(part.state, PartState::Submitting);
    EXPECT_EQ(box.part(id, 1, 0).state, PartState::Queued);
}

TEST(OutboxTest, AcceptedPartKeepsTheGatewayIdAndCountsItsAttempt)
{
    OpenOutbox box;
    QString error;
    const qint64 id = box.outbox.add(logoTo({QStringLiteral("447700900001"), QStringLiteral("447700900002")}), 3, &error).value();
    const std::optional<OutboxEntry> found = box.outbox.entry(id);
    ASSERT_TRUE(found);
    const OutboxEntry &entry = *found;
    ASSERT_EQ(entry.recipients.size(), 2);
    ASSERT_EQ(entry.recipients[1].parts.size(), 3);
    EXPECT_EQ(entry.network, QStringLiteral("234 15"));
    // logoTo sets no gateway, so this pins the value a message gets when its maker names none.
    EXPECT_EQ(entry.gateway, QStringLiteral("CKL"));

    // The last part of the second recipient is used so that a change stored on the wrong row
    // shows: seq must read 3, and the first recipient's first part must still be queued.
    const qint64 part = entry.recipients[1].parts[2].id;
    ASSERT_TRUE(box.outbox.claim(part));
    ASSERT_TRUE(box.outbox.accepted(part, QStringLiteral("4f0a")));
    const OutboxEntry::Part stored = box.part(id, 1, 2);
    EXPECT_EQ(stored.gatewayId, QStringLiteral("4f0a"));
    EXPECT_EQ(stored.attempts, 1);
    EXPECT_EQ(stored.seq, 3);
    EXPECT_EQ(box.outbox.partsByGatewayId(QStringLiteral("4f0a")), QList<qint64>{part});
    EXPECT_EQ(box.part(id, 0, 0).state, PartState::Queued);
}

// A part awaits a report when it is accepted, has a gateway id, belongs to the gateway asked for
// and is recent enough. One part is set up to fail each of the first three conditions, and the
// later cutoff tests the last.
TEST(OutboxTest, OnlyAcceptedPartsWithAnIdOfTheGatewayAwaitAReport)
{
    OpenOutbox box;
    QString error;
    QList<qint64> clickatell;
    // Passing the list makes add() claim the parts, so accepted() below works without a claim. The
    // ids come recipient by recipient: 0 and 1 belong to the first number, 2 and 3 to the second,
    // which is why part 3 has seq 2.
    ASSERT_TRUE(box.outbox.add(logoTo({QStringLiteral("447700900001"), QStringLiteral("447700900002")}), 2, &error, &clickatell));
    OutboxEntry viaKannel = logoTo({QStringLiteral("447700900003")});
    viaKannel.gateway = QStringLiteral("KNL");
    QList<qint64> kannel;
    ASSERT_TRUE(box.outbox.add(viaKannel, 1, &error, &kannel));
    ASSERT_EQ(clickatell.size(), 4);
    // Part 3 is accepted before part 0, yet the result is expected with part 0 first, so the order
    // does not follow the time of acceptance. Part 1 drops out for its empty id and part 2 because
    // it is already delivered.
    box.outbox.accepted(clickatell[3], QStringLiteral("id-3"));
    box.outbox.accepted(clickatell[0], QStringLiteral("id-0"));
    box.outbox.accepted(clickatell[1], QStringLiteral(""));
    box.outbox.accepted(clickatell[2], QStringLiteral("id-2"));
    box.outbox.reported(clickatell[2], PartState::Delivered);
    box.outbox.accepted(kannel[0], QStringLiteral("token"));

    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QList<OutboxEntry::Part> waiting = box.outbox.awaitingReport(QStringLiteral("CKL"), hourAgo);
    ASSERT_EQ(waiting.size(), 2);
    EXPECT_EQ(waiting[0].id, clickatell[0]);
    EXPECT_EQ(waiting[0].gatewayId, QStringLiteral("id-0"));
    EXPECT_TRUE(waiting[0].updated.isValid());
    EXPECT_EQ(waiting[1].id, clickatell[3]);
    EXPECT_EQ(waiting[1].gatewayId, QStringLiteral("id-3"));
    EXPECT_EQ(waiting[1].seq, 2);
    // The third argument limits the number of parts returned: two are waiting and one comes back.
    EXPECT_EQ(box.outbox.awaitingReport(QStringLiteral("CKL"), hourAgo, 1).size(), 1);
    // 7200 seconds after an hour ago is an hour from now, so no part has changed since then and
    // the list is empty.
    EXPECT_TRUE(box.outbox.awaitingReport(QStringLiteral("CKL"), hourAgo.addSecs(7200)).isEmpty());
}

TEST(OutboxTest, OnlyPartsOfASenderThatIsGoneBecomeUnknownAndGoAgainOnlyWhenAsked)
{
    OpenOutbox box;
    QString error;
    const qint64 id = box.outbox.add(logoTo({QStringLiteral("447700900001"), QStringLiteral("447700900002")}), 1, &error).value();
    const qint64 mine = box.part(id, 0).id;
    const qint64 orphan = box.part(id, 1).id;
    // This claim is owned by the running test process, so markInterrupted must leave it alone and
    // count just the planted part.
    ASSERT_TRUE(box.outbox.claim(mine));
    plant(box.outbox.path(), orphan, QStringLiteral("submitting"), deadSender());

    EXPECT_EQ(box.outbox.markInterrupted(), 1);
    EXPECT_EQ(box.part(id, 0).state, PartState::Submitting);
    EXPECT_EQ(box.part(id, 1).state, PartState::Unknown);
    // Unknown is not queued: nothing sends it on its own.
    EXPECT_TRUE(box.outbox.due(QDateTime::currentDateTimeUtc()).isEmpty());
    // A claim is refused as well, because the dead sender may already have handed the part to the
    // gateway and another send could deliver it twice.
    EXPECT_FALSE(box.outbox.claim(orphan));

    // The count is 1 because the other part is still being submitted, and resend does not touch
    // it.
    EXPECT_EQ(box.outbox.resend(id), 1);
    EXPECT_EQ(box.part(id, 1).state, PartState::Queued);
    EXPECT_TRUE(box.outbox.claim(orphan));
}

// Here the dead owner is a real process: the claimer adds a message for two numbers with its parts
// claimed, prints the message's id and ends. The test's own two claimed parts lie in the same
// file, so the sweep has to tell the owners apart.
TEST(OutboxTest, PartsKeptClaimedByASenderThatIsGoneBecomeUnknownAndThoseOfALiveOneStay)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    OpenOutbox box(path);
    QString error;
    QList<qint64> mine;
    const qint64 own = box.outbox.add(logoTo({QStringLiteral("447700900001")}), 2, &error, &mine).value();
    QProcess keeper;
    keeper.start(QStringLiteral(OUTBOX_CLAIMER), {path, QStringLiteral("--keep")});
    ASSERT_TRUE(keeper.waitForFinished(60000));
    ASSERT_EQ(keeper.exitCode(), 0) << keeper.readAllStandardError().toStdString();
    const qint64 kept = keeper.readAllStandardOutput().trimmed().toLongLong();
    // The end of the process changes nothing in the file by itself; the parts stay as they were
    // claimed until markInterrupted looks at their owner.
    ASSERT_EQ(box.part(kept, 1).state, PartState::Submitting);

    EXPECT_EQ(box.outbox.markInterrupted(), 2);
    for (int recipient : {0, 1})
        EXPECT_EQ(box.part(kept, recipient).state, PartState::Unknown) << recipient;
    for (int seq : {0, 1})
        EXPECT_EQ(box.part(own, 0, seq).state, PartState::Submitting) << seq;
}

// One connection keeps a statement for each form of a change (a gateway id or a reason set,
// emptied or left alone): on one connection, each form still stores its own values.
TEST(OutboxTest, EachFormOfAChangeStoresItsOwnValues)
{
    using Change = bool (*)(Outbox &, qint64);
    const struct
    {
        const char *name;
        Change change;
        PartState state;
        const char *gatewayId;
        const char *error;
    } cases[] = {
        {"accepted with an id", [](Outbox &o, qint64 id) { return o.accepted(id, QStringLiteral("gw-7")); },
         PartState::Accepted, "gw-7", ""},
        {"accepted without one", [](Outbox &o, qint64 id) { return o.accepted(id, QStringLiteral("")); },
         PartState::Accepted, "", ""},
        {"refused", [](Outbox &o, qint64 id) { return o.refused(id, QStringLiteral("ERR: 105")); }, PartState::Failed,
         "", "ERR: 105"},
        {"unanswered", [](Outbox &o, qint64 id) { return o.unanswered(id, QStringLiteral("no answer")); },
         PartState::Unknown, "", "no answer"},
        {"released", [](Outbox &o, qint64 id) { return o.released(id); }, PartState::Queued, "", ""},
        {"accepted, then not reachable",
         [](Outbox &o, qint64 id) {
             // The && runs the report only after the acceptance succeeded. The report brings an
             // error but no gateway id, so the id stored a moment before must survive it.
             return o.accepted(id, QStringLiteral("gw-9")) && o.reported(id, PartState::Failed, QStringLiteral("absent"));
         },
         PartState::Failed, "gw-9", "absent"},
        {"accepted, then failed for no reason given",
         [](Outbox &o, qint64 id) { return o.accepted(id, QStringLiteral("gw-8")) && o.reported(id, PartState::Failed); },
         PartState::Failed, "gw-8", ""},
        {"accepted, then delivered",
         [](Outbox &o, qint64 id) {
             return o.accepted(id, QStringLiteral("gw-10")) && o.reported(id, PartState::Delivered);
         },
         PartState::Delivered, "gw-10", ""},
    };
    OpenOutbox box;
    QString error;
    QList<qint64> parts;
    const qsizetype count = sizeof cases / sizeof cases[0];
    // One recipient gets as many parts as there are cases, so case i works on parts[i] and reads
    // it back at position i. With eight cases that is eight parts, claimed by add() because the
    // list is passed.
    const qint64 id = box.outbox.add(logoTo({QStringLiteral("447700900001")}), int(count), &error, &parts).value();
    ASSERT_EQ(parts.size(), count);
    // Twice over: the second round runs on the statements the first one left.
    for (int round = 0; round < 2; ++round) {
        for (qsizetype i = 0; i < count; ++i) {
            SCOPED_TRACE(cases[i].name);
            // After the first round the parts have left the submitting state and the changes would
            // be refused, so each is put back under this process as owner. The plant keeps the old
            // gateway id and error, so the second round runs over values from the first.
            if (round == 1)
                plant(box.outbox.path(), parts[i], QStringLiteral("submitting"), SenderProcess::current());
            ASSERT_TRUE(cases[i].change(box.outbox, parts[i]));
            const OutboxEntry::Part part = box.part(id, 0, int(i));
            EXPECT_EQ(part.state, cases[i].state);
            EXPECT_EQ(part.gatewayId, QLatin1String(cases[i].gatewayId));
            EXPECT_EQ(part.error, QLatin1String(cases[i].error));
        }
    }
}

// Every change carries the time it was made, in the form the outbox compares its times in.
TEST(OutboxTest, ChangesAreStampedWithTheTimeTheyWereMade)
{
    OpenOutbox box;
    QString error;
    // Both ends count as inside. The upper end is taken when the lambda runs, after the part was
    // read, so a correct stamp cannot lie beyond it.
    const auto between = [](const QDateTime &before, const QDateTime &time) {
        return before <= time && time <= QDateTime::currentDateTimeUtc();
    };
    QDateTime before = QDateTime::currentDateTimeUtc();
    const qint64 id = box.outbox.add(logoTo({QStringLiteral("447700900001")}), 1, &error).value();
    EXPECT_TRUE(between(before, box.outbox.entry(id)->created)) << box.outbox.entry(id)->created.toString().toStdString();
    EXPECT_TRUE(between(before, box.part(id).updated)) << box.part(id).updated.toString().toStdString();
    // Times are compared in milliseconds. Without the pause, the stamp from add() could equal the
    // new `before`, and a claim that left the time unchanged would still pass.
    QThread::msleep(5);
    before = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(box.outbox.claim(box.part(id).id));
    EXPECT_TRUE(between(before, box.part(id).updated)) << box.part(id).updated.toString().toStdString();
    QThread::msleep(5);
    before = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(box.outbox.accepted(box.part(id).id, QStringLiteral("gw-1")));
    EXPECT_TRUE(between(before, box.part(id).updated)) << box.part(id).updated.toString().toStdString();
    // The cutoff is the moment just before the acceptance, so the part is found only if its stored
    // time and the cutoff compare correctly within milliseconds.
    EXPECT_EQ(box.outbox.awaitingReport(QStringLiteral("CKL"), before).size(), 1);
}

TEST(OutboxTest, CancelTakesOnlyQueuedPartsAndScheduledMessagesWaitForTheirTime)
{
    OpenOutbox box;
    QString error;
    OutboxEntry later = logoTo({QStringLiteral("447700900001")});
    later.scheduled = QDateTime::currentDateTimeUtc().addSecs(3600);
    const qint64 waiting = box.outbox.add(later, 1, &error).value();
    const qint64 now = box.outbox.add(logoTo({QStringLiteral("447700900001"), QStringLiteral("447700900002")}), 1, &error).value();

    EXPECT_EQ(box.outbox.due(QDateTime::currentDateTimeUtc()), QList<qint64>{now});
    // Two hours ahead both messages are due. They come in the order they were added, although the
    // first is scheduled an hour later than the second could go.
    EXPECT_EQ(box.outbox.due(QDateTime::currentDateTimeUtc().addSecs(7200)), (QList<qint64>{waiting, now}));

    ASSERT_TRUE(box.outbox.claim(box.part(now, 0).id));
    // One of the two parts was claimed just before and may be on its way to the gateway, so cancel
    // takes the other alone and returns 1.
    EXPECT_EQ(box.outbox.cancel(now), 1);
    EXPECT_EQ(box.part(now, 0).state, PartState::Submitting);
    EXPECT_EQ(box.part(now, 1).state, PartState::Cancelled);
}

TEST(OutboxTest, ResendAndCancelOfOneRecipientLeaveTheOthersAlone)
{
    OpenOutbox box;
    QString error;
    const qint64 id = box.outbox.add(logoTo({QStringLiteral("447700900001"), QStringLiteral("447700900002"),
                                             QStringLiteral("447700900003")}),
                                     2, &error)
                          .value();
    const OutboxEntry entry = box.outbox.entry(id).value();
    // The first two recipients end up failed and the third stays queued, which gives resend and
    // cancel one recipient to change and one to leave alone.
    for (int recipient : {0, 1})
        for (const OutboxEntry::Part &part : entry.recipients[recipient].parts) {
            ASSERT_TRUE(box.outbox.claim(part.id));
            ASSERT_TRUE(box.outbox.refused(part.id, QStringLiteral("ERR: 114")));
        }

    EXPECT_EQ(box.outbox.resendRecipient(entry.recipients[0].id), 2);
    EXPECT_EQ(box.part(id, 0, 1).state, PartState::Queued);
    // Going back to the queue also clears the old refusal, so "ERR: 114" is not shown for a part
    // that is waiting again.
    EXPECT_EQ(box.part(id, 0, 1).error, QString());
    EXPECT_EQ(box.part(id, 1, 1).state, PartState::Failed);
    // A failed recipient has nothing queued to cancel; the queued one has.
    EXPECT_EQ(box.outbox.cancelRecipient(entry.recipients[1].id), 0);
    EXPECT_EQ(box.outbox.cancelRecipient(entry.recipients[2].id), 2);
    EXPECT_EQ(box.part(id, 0, 0).state, PartState::Queued);
    EXPECT_EQ(box.part(id, 2, 0).state, PartState::Cancelled);
}

// A recipient counts as delivered only when all its parts are; otherwise the part that holds it
// back decides. Delivered, Accepted, Delivered gives Accepted, and Accepted, Unknown, Delivered
// gives Unknown, wherever in the list that part stands.
TEST(OutboxTest, RecipientStateRollsUpFromItsParts)
{
    using S = PartState;
    const struct
    {
        QList<S> parts;
        S expected;
    } cases[] = {
        {{S::Delivered, S::Delivered, S::Delivered}, S::Delivered},
        {{S::Delivered, S::Accepted, S::Delivered}, S::Accepted},
        {{S::Delivered, S::Failed, S::Delivered}, S::Failed},
        {{S::Accepted, S::Queued}, S::Queued},
        {{S::Accepted, S::Unknown, S::Delivered}, S::Unknown},
        {{S::Expired, S::Delivered}, S::Expired},
        {{S::Submitting, S::Accepted}, S::Submitting},
    };
    for (const auto &c : cases) {
        QList<OutboxEntry::Part> parts;
        // rollUp works on the list alone, so the parts are made by hand and no outbox is opened.
        for (S state : c.parts)
            parts.append({0, 1, state, {}, {}, {}, 0});
        EXPECT_EQ(Outbox::rollUp(parts), c.expected) << PartStates::name(c.expected).toStdString();
    }
}

TEST(OutboxTest, TheFileIsPrivateAndKeepsAWriteAheadLog)
{
    const QString dir = TestEnvironment::makeTempDir() + QStringLiteral("/data/Vantiro");
    // With the mask at 0 nothing is taken from the modes asked for at creation. The 0600 and 0700
    // below must then come from the outbox itself and not from the settings of whoever runs the
    // test.
    const mode_t old = ::umask(0);
    {
        OpenOutbox box(dir + QStringLiteral("/outbox.sqlite"));
        QString error;
        ASSERT_TRUE(box.outbox.add(logoTo({QStringLiteral("447700900001")}), 1, &error)) << error.toStdString();
        // Checked while the outbox is open, when a database in write-ahead mode has its log beside
        // it after a write.
        EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/outbox.sqlite-wal")));
    }
    ::umask(old);
    struct stat file{};
    struct stat folder{};
    ASSERT_EQ(::stat(qPrintable(dir + QStringLiteral("/outbox.sqlite")), &file), 0);
    ASSERT_EQ(::stat(qPrintable(dir), &folder), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

// A sender that closes the outbox leaves its changes in the log rather than syncing them
// into the database file; the log holds messages, so it is as private as the file, and the
// next sender reads them from it.
TEST(OutboxTest, ClosingLeavesTheLogPrivateAndTheNextOpenerReadsIt)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    const QString log = path + QStringLiteral("-wal");
    qint64 id = 0;
    {
        OpenOutbox box(path);
        QString error;
        // A failed add gives 0 instead of throwing, so the assertion below can print the error
        // text.
        id = box.outbox.add(logoTo({QStringLiteral("447700900001")}), 1, &error).value_or(0);
        ASSERT_NE(id, 0) << error.toStdString();
    }
    // SQLite by default copies the log into the database and deletes it when the last connection
    // closes, so a log still there, with content, shows that closing skipped this.
    ASSERT_TRUE(QFileInfo::exists(log));
    EXPECT_GT(QFileInfo(log).size(), 0);
    struct stat file{};
    ASSERT_EQ(::stat(qPrintable(log), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    OpenOutbox next(path);
    const std::optional<OutboxEntry> kept = next.outbox.entry(id);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->recipients.value(0).number, QStringLiteral("447700900001"));
}

TEST(OutboxTest, AFolderThatWasThereKeepsItsMode)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("shared"));
    // chmod sets the mode exactly, whatever the umask. 01777 is a folder open to all with the
    // sticky bit, as shared temporary folders have; tightening it would shut other users out.
    ASSERT_EQ(::chmod(qPrintable(dir), 01777), 0);
    {
        OpenOutbox box(dir + QStringLiteral("/outbox.sqlite"));
        ASSERT_TRUE(box.opened);
    }
    struct stat folder{};
    ASSERT_EQ(::stat(qPrintable(dir), &folder), 0);
    // The mask is 07777 here, because 0777 would drop the sticky bit and miss its loss.
    EXPECT_EQ(folder.st_mode & 07777, 01777u);
}

// Both processes walk the same list of due messages and try to claim each part, so the claim alone
// decides who sends it. How the parts are shared out is left open; one process may take more than
// the other.
TEST(OutboxTest, TwoProcessesSendingFromOneOutboxTakeEachPartOnce)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    QSet<qint64> all;
    {
        OpenOutbox box(path);
        QString error;
        QStringList numbers;
        for (int i = 0; i < 200; ++i)
            numbers.append(QStringLiteral("4477009%1").arg(i, 5, 10, QLatin1Char('0')));
        for (int m = 0; m < 3; ++m) {
            const qint64 id = box.outbox.add(logoTo(numbers), 1, &error).value();
            const std::optional<OutboxEntry> entry = box.outbox.entry(id);
            for (const OutboxEntry::Recipient &recipient : entry->recipients)
                all.insert(recipient.parts[0].id);
        }
    }
    QProcess first;
    QProcess second;
    first.start(QStringLiteral(OUTBOX_CLAIMER), {path});
    // Both are started before either is waited for, so that their claims can overlap.
    second.start(QStringLiteral(OUTBOX_CLAIMER), {path});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    QSet<qint64> firstIds;
    QSet<qint64> secondIds;
    for (const QByteArray &line : first.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            firstIds.insert(line.toLongLong());
    for (const QByteArray &line : second.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            secondIds.insert(line.toLongLong());
    // No id in common means no part was claimed by both processes; the union equal to `all` means
    // that none was left out.
    EXPECT_FALSE(firstIds.intersects(secondIds));
    EXPECT_EQ(firstIds + secondIds, all);
}
