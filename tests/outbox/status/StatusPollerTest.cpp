// The status poller against the sandbox gateway over loopback HTTP: messages sent as the
// send job sends them, through the installed gateway plug-in and kept in a real outbox file
// with the ids the gateway gave, then asked about through the installed SMS component.

#include "outbox/status/StatusPoller.h"

#include "bitmap/BitString.h"
#include "gateway/GatewayStatusQuery.h"
#include "gateway/PluginMessage.h"
#include "gateway/SendSequence.h"
#include "outbox/Outbox.h"
#include "outbox/send/RecordedSend.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Sends messages to a fake gateway on loopback, keeps them in an outbox file, then polls for their
// delivery status and checks what the outbox holds afterwards. A test first sends with
// sendAndKeep, then sets the status or fault the gateway is to answer with, places the clock in
// m_now, and calls pollOnce. The parts have to be read again through partsOf after a poll, as
// earlier copies do not change. The schedule of questions lives in the StatusPoller object, so
// whether a test keeps one poller or makes a new one decides what is due.
const QString kRecipient = QStringLiteral("447700900001");

// Builds image data as the header for the kind followed by one character per cell. The cells
// repeat 100100..., so both values occur in the image.
QString bitString(ImageKind kind)
{
    QString bits = BitString::header(kind);
    for (int i = 0; i < ImageKinds::cellCount(kind); ++i)
        bits.append(i % 3 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    return bits;
}

class StatusPollerTest : public ::testing::Test
{
protected:
    // The plug-in and the account have to be in place before sendAndKeep can send anything. A
    // failed ASSERT here makes gtest skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        m_install.linkPlugin();
        m_install.writeAccount(QString::fromLatin1(FakeGateway::kUser), QString::fromLatin1(FakeGateway::kPassword),
                               QString::fromLatin1(FakeGateway::kApiId));
        QString error;
        ASSERT_TRUE(m_outbox.open(&error)) << error.toStdString();
    }

    // Keeps and sends the message as the send job does, through the installed gateway
    // plug-in; the message's id in the outbox.
    qint64 sendAndKeep(qint16 type, const QStringList &recipients, const QString &text = QString())
    {
        // keep() stores the message and fills `parts` with the ids that run() then needs to record
        // each outcome, so the two calls cannot be swapped. The checks are EXPECTs because ASSERT
        // cannot be used in a function that returns a value; a message that could not be kept
        // yields 0.
        PluginMessage message;
        message.setRecipients(recipients.join(QLatin1Char(',')));
        message.msgType = type;
        message.sender = QStringLiteral("Vantiro");
        // `text` counts for text messages only. Logos and pictures get the generated bits of their
        // own image kind, and a type that is neither text nor logo is treated as a picture here.
        message.data = type == PluginMessage::kText ? text : bitString(type == PluginMessage::kLogo ? ImageKind::Logo : ImageKind::Picture);
        message.countryCode = QStringLiteral("410");
        message.networkCode = QStringLiteral("01");
        message.pictureText = type == PluginMessage::kPicture ? QStringLiteral("Hi") : QString();
        const SendSequence sequence(QStringLiteral("CKL"), m_install.dir());
        const RecordedSend recorded(sequence, &m_outbox);
        QList<qint64> parts;
        QString error;
        const std::optional<qint64> id = recorded.keep(message, QStringLiteral("CKL"), &parts, &error);
        EXPECT_TRUE(id) << error.toStdString();
        const RecordedSend::Result result = recorded.run(message, parts, nullptr);
        EXPECT_TRUE(result.taken) << result.reason.toStdString();
        return id.value_or(0);
    }

    // Reads the outbox afresh on every call. A recipient index out of range gives an empty list,
    // which is why callers can go on with value(0).
    QList<OutboxEntry::Part> partsOf(qint64 message, int recipient = 0)
    {
        return m_outbox.entry(message).value().recipients.value(recipient).parts;
    }

    // A poller whose clock stands where the test puts it.
    StatusPoller poller() { return StatusPoller(m_outbox, [this] { return m_now; }); }

    // The query object is new for each run, so only the poller carries state from one run to the
    // next.
    StatusPoller::Run pollOnce(StatusPoller &poller, int batch = 100)
    {
        GatewayStatusQuery query;
        return poller.poll(query, batch);
    }

    // Counts status questions that reached the gateway, which can differ from Run::asked: a
    // question that fails at login is asked but never arrives here.
    qsizetype queries() const { return m_gateway.requests(QStringLiteral("querymsg")).size(); }

    FakeGateway m_gateway;
    PluginInstallation m_install;
    Outbox m_outbox{TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite")};
    // Ten seconds ahead of the real time, so that parts sent early in a test are already past
    // their first question, due 5 s after acceptance, but not yet at the second, due at 15 s.
    // Pollers from poller() read this member whenever they need the time, so assigning it moves
    // the clock of those that already exist.
    QDateTime m_now = QDateTime::currentDateTimeUtc().addSecs(10);
};

} // namespace

TEST_F(StatusPollerTest, ALogoIsDeliveredWhenTheGatewaySaysSo)
{
    const qint64 logo = sendAndKeep(PluginMessage::kLogo, {kRecipient});
    ASSERT_EQ(partsOf(logo).size(), 1);
    StatusPoller statuses = poller();

    const StatusPoller::Run run = pollOnce(statuses);
    EXPECT_EQ(run.asked, 1);
    EXPECT_EQ(run.delivered, 1);
    EXPECT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    const OutboxEntry::Part part = partsOf(logo).value(0);
    EXPECT_EQ(part.state, PartState::Delivered);
    EXPECT_FALSE(part.gatewayId.isEmpty());

    const QList<GatewayRequest> asked = m_gateway.requests(QStringLiteral("querymsg"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].field(QStringLiteral("apimsgid")), part.gatewayId);
    // The status question must carry the password neither as a field nor anywhere else in its
    // target.
    EXPECT_FALSE(asked[0].hasField(QStringLiteral("password")));
    EXPECT_FALSE(asked[0].target.contains(FakeGateway::kPassword));
    // A delivered part leaves the schedule: nothing is due any more, and a second run asks
    // nothing.
    EXPECT_FALSE(statuses.nextDue());
    EXPECT_EQ(pollOnce(statuses).asked, 0);
}

TEST_F(StatusPollerTest, APictureMessagesThreePartsRollUpToOneStatus)
{
    struct Case
    {
        const char *name;
        QList<int> statuses; // what the gateway says of each part
        PartState recipient;
        QString error;       // of the part that failed or expired
    };
    // The rows fix the order of precedence in the roll-up. One failed part outweighs two delivered
    // ones, one part still accepted keeps the whole from being delivered, and in {10, 4, 2} the
    // expired part decides although another is still pending. A status such as 13 leaves its part
    // accepted rather than failing it.
    const Case cases[] = {
        {"all delivered", {4, 4, 4}, PartState::Delivered, QString()},
        {"one failed", {4, 7, 4}, PartState::Failed, QStringLiteral("The gateway says 007: the handset could not take it")},
        {"one cancelled", {6, 4, 4}, PartState::Failed, QStringLiteral("The gateway says 006: cancelled by the gateway")},
        {"one still on its way", {4, 4, 3}, PartState::Accepted, QString()},
        {"one in a status not known here", {4, 13, 4}, PartState::Accepted, QString()},
        {"one expired", {10, 4, 2}, PartState::Expired,
         QStringLiteral("The gateway says 010: expired before it could be passed on")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 picture = sendAndKeep(PluginMessage::kPicture, {kRecipient});
        const QList<OutboxEntry::Part> parts = partsOf(picture);
        ASSERT_EQ(parts.size(), 3);
        for (int i = 0; i < 3; ++i)
            m_gateway.setMessageStatus(parts[i].gatewayId, c.statuses[i]);
        StatusPoller statuses = poller();

        EXPECT_EQ(pollOnce(statuses).asked, 3);
        const QList<OutboxEntry::Part> after = partsOf(picture);
        EXPECT_EQ(Outbox::rollUp(after), c.recipient);
        QStringList errors;
        for (const OutboxEntry::Part &part : after)
            if (!part.error.isEmpty())
                errors.append(part.error);
        // Joining the errors also shows that just the one part has an error: a second would add a
        // '|' and more text.
        EXPECT_EQ(errors.join(QLatin1Char('|')), c.error);
        // Parts left accepted, such as the one answered with 3, would still be due for the next
        // case's new poller, which would then ask 4 questions instead of 3.
        for (const OutboxEntry::Part &part : after)
            m_outbox.reported(part.id, PartState::Delivered); // out of the next case's way
    }
}

TEST_F(StatusPollerTest, OneQuestionServesAllThePartsOfALongText)
{
    // 300 characters do not fit one SMS, so each recipient gets two parts, and both share one
    // gateway id. That makes four parts but only two ids.
    const qint64 text = sendAndKeep(PluginMessage::kText, {kRecipient, QStringLiteral("447700900002")},
                                    QString(300, QLatin1Char('x')));
    const QList<OutboxEntry::Part> first = partsOf(text, 0);
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(first[0].gatewayId, first[1].gatewayId);
    ASSERT_FALSE(first[0].gatewayId.isEmpty());
    m_gateway.setMessageStatus(partsOf(text, 1).value(0).gatewayId, 9);
    StatusPoller statuses = poller();

    // `asked` counts questions, one per gateway id, while `delivered` and `failed` count parts: 2
    // questions settle 2 + 2 parts.
    const StatusPoller::Run run = pollOnce(statuses);
    EXPECT_EQ(run.asked, 2);
    EXPECT_EQ(run.delivered, 2);
    EXPECT_EQ(run.failed, 2);
    EXPECT_EQ(queries(), 2);
    EXPECT_EQ(Outbox::rollUp(partsOf(text, 0)), PartState::Delivered);
    EXPECT_EQ(Outbox::rollUp(partsOf(text, 1)), PartState::Failed);
}

TEST_F(StatusPollerTest, AskingBacksOffWhileTheMessageIsPending)
{
    const qint64 logo = sendAndKeep(PluginMessage::kLogo, {kRecipient});
    const OutboxEntry::Part part = partsOf(logo).value(0);
    m_gateway.setMessageStatus(part.gatewayId, 3);
    StatusPoller statuses = poller();
    // The marks count from acceptance, not from the previous question. They fall at 5, 15, 35, 75
    // and 155 s, the gap doubling each time. The question due at 75 is asked late, at 80, and the
    // next still comes at 155, not at 160.
    const QDateTime accepted = part.updated;

    // Where the clock stands, in seconds after acceptance, and whether the gateway is
    // asked then.
    const QList<QPair<qint64, bool>> steps = {
        {4, false}, {5, true}, {6, false}, {14, false}, {15, true}, {34, false}, {35, true},
        {74, false}, {80, true}, {154, false}, {155, true}, {24 * 3600 + 1, true}, {24 * 3600 + 700, false},
    };
    for (const auto &[seconds, asks] : steps) {
        SCOPED_TRACE(seconds);
        m_now = accepted.addSecs(seconds);
        // The gateway's request log grows over the steps, so only the difference belongs to this
        // one.
        const qsizetype before = queries();
        const StatusPoller::Run run = pollOnce(statuses);
        EXPECT_EQ(run.asked, asks ? 1 : 0);
        EXPECT_EQ(run.pending, asks ? 1 : 0);
        EXPECT_EQ(queries() - before, asks ? 1 : 0);
    }
    // The question at 24 h and 1 s was an overdue one, and several missed marks cost a single
    // question. After it the schedule is at its end, so nothing is due although the part is still
    // accepted.
    EXPECT_FALSE(statuses.nextDue());
    EXPECT_EQ(partsOf(logo).value(0).state, PartState::Accepted);

    // A poller that starts again asks at once about a part past its first mark.
    StatusPoller restarted = poller();
    m_now = accepted.addSecs(3600);
    // The first mark is found from the part's `updated` time, so this also requires that pending
    // answers have left that time alone.
    EXPECT_EQ(restarted.nextDue(), accepted.addSecs(5));
    EXPECT_EQ(pollOnce(restarted).asked, 1);
    // The missed marks are skipped, not caught up on. 3635 fits gaps that double as far as 635 s
    // and then stay at 600 s: 635 + 5 × 600.
    EXPECT_EQ(restarted.nextDue(), accepted.addSecs(3635));
}

TEST_F(StatusPollerTest, EachRunAsksAtMostItsBatchLongestDueFirst)
{
    const qint64 first = sendAndKeep(PluginMessage::kLogo, {kRecipient});
    const qint64 second = sendAndKeep(PluginMessage::kLogo, {kRecipient});
    const qint64 third = sendAndKeep(PluginMessage::kLogo, {kRecipient});
    StatusPoller statuses = poller();

    // All three parts are due, but the batch allows two questions. The messages were accepted in
    // the order they were sent, so the third has waited least and is left over.
    EXPECT_EQ(pollOnce(statuses, 2).delivered, 2);
    EXPECT_EQ(partsOf(first).value(0).state, PartState::Delivered);
    EXPECT_EQ(partsOf(second).value(0).state, PartState::Delivered);
    EXPECT_EQ(partsOf(third).value(0).state, PartState::Accepted);
    // The part left out keeps its first mark, which already lies in the past, so the next run
    // takes it at once.
    EXPECT_EQ(statuses.nextDue(), partsOf(third).value(0).updated.addSecs(5));
    EXPECT_EQ(pollOnce(statuses, 2).delivered, 1);
    EXPECT_EQ(partsOf(third).value(0).state, PartState::Delivered);
}

// Parts the gateway never finished with stay accepted; however many have gathered over the
// months, they do not keep a new message from being asked about.
TEST_F(StatusPollerTest, OldUnfinishedPartsDoNotCrowdOutNewOnes)
{
    OutboxEntry old;
    old.kind = 1;
    // One part per recipient, far more than the batch of 100 that pollOnce uses. The index is
    // padded to five digits: 7 gives 447700900007.
    for (int i = 0; i < 10000; ++i)
        old.recipients.append({0, QStringLiteral("4477009%1").arg(i, 5, 10, QLatin1Char('0')), QString(), {}});
    QString error;
    ASSERT_TRUE(m_outbox.add(old, 1, &error)) << error.toStdString();
    {
        // Qt wants the connection unused when removeDatabase is called, so this block ends the
        // lives of `db` and `query` first.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("months"));
        db.setDatabaseName(m_outbox.path());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The statement has no WHERE and ages every part in the file, so it has to run before the
        // new logo is sent. Appending the row id gives each part a gateway id of its own; with a
        // shared one, a single question could cover them all.
        query.prepare(QStringLiteral("UPDATE part SET state = 'accepted', gateway_id = 'old' || id, updated = ?"));
        query.addBindValue(m_now.addDays(-40).toString(Qt::ISODateWithMs));
        ASSERT_TRUE(query.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("months"));
    const qint64 logo = sendAndKeep(PluginMessage::kLogo, {kRecipient});
    StatusPoller statuses = poller();

    const StatusPoller::Run run = pollOnce(statuses);
    // Exactly one question: the parts of 40 days ago are beyond the schedule's day and take no
    // place in the batch.
    EXPECT_EQ(run.asked, 1);
    EXPECT_EQ(partsOf(logo).value(0).state, PartState::Delivered);
}

TEST_F(StatusPollerTest, HostileOrMalformedAnswersChangeNothing)
{
    const qint64 logo = sendAndKeep(PluginMessage::kLogo, {kRecipient});
    // The real id goes into most of the replies, so that they are turned down for their form and
    // not for naming a different message.
    const QByteArray id = partsOf(logo).value(0).gatewayId.toLatin1();
    const QList<QPair<const char *, GatewayFault>> faults = {
        {"another message's status", GatewayFault::reply("ID: 00000000000000000000000000000000 Status: 004")},
        {"two statuses", GatewayFault::reply("ID: " + id + " Status: 007\nID: " + id + " Status: 004")},
        {"a status with more words", GatewayFault::reply("ID: " + id + " Status: 004 delivered")},
        {"a refusal", GatewayFault::reply("ERR: 103, Unknown API message ID")},
        {"markup", GatewayFault::reply("<html><body>ID: " + id + " Status: 004</body></html>")},
        {"a flood", GatewayFault::oversized(4 * 1024 * 1024)},
    };
    for (const auto &[name, fault] : faults) {
        SCOPED_TRACE(name);
        m_gateway.scriptFault(QStringLiteral("querymsg"), fault);
        // A new poller for each fault, because the previous one has used up the 5 s mark and would
        // not ask again before 15 s.
        StatusPoller statuses = poller();
        const StatusPoller::Run run = pollOnce(statuses);
        EXPECT_EQ(run.asked, 1);
        // Such a reply counts as unanswered but not as an error of the run, in contrast to a
        // gateway that cannot be asked.
        EXPECT_EQ(run.unanswered, 1);
        EXPECT_TRUE(run.error.isEmpty()) << run.error.toStdString();
        const OutboxEntry::Part part = partsOf(logo).value(0);
        EXPECT_EQ(part.state, PartState::Accepted);
        EXPECT_TRUE(part.error.isEmpty());
    }
    m_gateway.clearFaults();
    StatusPoller statuses = poller();
    EXPECT_EQ(pollOnce(statuses).delivered, 1);
}

TEST_F(StatusPollerTest, AGatewayThatCannotBeAskedEndsTheRun)
{
    // Two messages are due, so that `asked` staying at 1 below shows that the first failure ended
    // the run before the second question.
    sendAndKeep(PluginMessage::kLogo, {kRecipient});
    sendAndKeep(PluginMessage::kLogo, {kRecipient});
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        QString error;
    };
    // The account row has to stay last: clearFaults does not bring back the account it blanks.
    const Case cases[] = {
        {"server error", [this] { m_gateway.scriptFault(QStringLiteral("querymsg"), GatewayFault::httpStatus(503)); },
         QStringLiteral("The gateway answered with HTTP status 503")},
        {"refused login", [this] { m_gateway.scriptFault(QStringLiteral("auth"), GatewayFault::reply("ERR: 001, Authentication failed")); },
         QStringLiteral("the gateway refused the account tester: Authentication failed")},
        {"no account", [this] { m_install.writeAccount(QString(), QString(), QString()); },
         QStringLiteral("no Clickatell account is stored")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Drops the requests of the sending and of earlier cases, so that queries() counts this
        // run alone. The limit is 1 and not exactly 1, as a run without a login never gets as far
        // as the question.
        m_gateway.clearRequests();
        StatusPoller statuses = poller();
        const StatusPoller::Run run = pollOnce(statuses);
        EXPECT_EQ(run.asked, 1);
        EXPECT_TRUE(run.error.startsWith(c.error)) << run.error.toStdString();
        EXPECT_LE(queries(), 1);
        m_gateway.clearFaults();
    }
}

TEST_F(StatusPollerTest, AnUnreachableGatewayIsLeftAloneForLongerAndLonger)
{
    const qint64 first = sendAndKeep(PluginMessage::kLogo, {kRecipient});
    const qint64 second = sendAndKeep(PluginMessage::kLogo, {kRecipient});
    // Status 3 keeps both parts accepted when the gateway does answer, so the schedule goes on
    // after the step at 210.
    for (const qint64 message : {first, second})
        m_gateway.setMessageStatus(partsOf(message).value(0).gatewayId, 3);
    StatusPoller statuses = poller();
    const QDateTime start = partsOf(first).value(0).updated.addSecs(10);

    // Seconds after the first run, whether the gateway then fails, whether the run asks,
    // and when the next question is due after it. The second part stays due all along
    // whenever a failure stops a run at the first.
    const struct
    {
        qint64 seconds;
        bool fails;
        bool asks;
        qint64 nextDue;
    } steps[] = {
        {0, true, true, 30},    {1, true, false, 30},  {29, true, false, 30},   {30, true, true, 90},
        {89, true, false, 90},  {90, true, true, 210}, {210, false, true, 305}, {306, true, true, 336},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.seconds);
        m_gateway.clearFaults();
        if (step.fails)
            m_gateway.scriptFault(QStringLiteral("querymsg"), GatewayFault::httpStatus(502));
        m_now = start.addSecs(step.seconds);
        const StatusPoller::Run run = pollOnce(statuses);
        EXPECT_EQ(run.asked > 0, step.asks);
        EXPECT_EQ(!run.error.isEmpty(), step.asks && step.fails);
        // With nothing due, secsTo gets an invalid time and returns 0, which no step expects, so a
        // missing due time fails here as well.
        EXPECT_EQ(start.secsTo(statuses.nextDue().value_or(QDateTime())), step.nextDue);
    }
    EXPECT_EQ(partsOf(first).value(0).state, PartState::Accepted);
}

// A question that found the gateway unreachable was not answered: the part is asked again
// once the pause is over, even when that question was its last on the schedule.
TEST_F(StatusPollerTest, AnUnreachableGatewayDoesNotCostAPartItsLastQuestion)
{
    const qint64 logo = sendAndKeep(PluginMessage::kLogo, {kRecipient});
    const QDateTime accepted = partsOf(logo).value(0).updated;
    // One question only, 5 s after acceptance.
    StatusPoller statuses(m_outbox, [this] { return m_now; }, StatusSchedule{5000, 60000, 5000});

    m_gateway.scriptFault(QStringLiteral("querymsg"), GatewayFault::httpStatus(502));
    // The only question is asked at 6 s and fails, and the 30 s pause counts from that moment, so
    // it is due again at 36 s.
    m_now = accepted.addSecs(6);
    EXPECT_FALSE(pollOnce(statuses).error.isEmpty());
    m_gateway.clearFaults();

    m_now = accepted.addSecs(40); // past the half-minute pause
    EXPECT_EQ(statuses.nextDue(), accepted.addSecs(36));
    const StatusPoller::Run run = pollOnce(statuses);
    EXPECT_EQ(run.asked, 1);
    // Had the failed question been counted as the last one, nothing would be due and the part
    // would stay accepted.
    EXPECT_EQ(partsOf(logo).value(0).state, PartState::Delivered);
}
