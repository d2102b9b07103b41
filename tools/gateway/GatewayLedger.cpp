/*
 * Interprets gateway commands against in-memory state guarded by one mutex. A request enters
 * through handle, which first looks for a scripted fault and otherwise lets answer pick the
 * command's method; those methods find the paying account, check the fields and return a reply
 * line. Sending charges each accepted recipient, issues a message id that a later query looks up,
 * and passes the content on as a delivery. The private methods rely on the lock that handle holds
 * and must not call the public ones, which lock the same non-recursive mutex.
 */
#include "tools/gateway/GatewayLedger.h"

#include "platform/smstext/SmsText.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <cctype>

// The checked content of one send request, before recipients are known. Text fills text and parts;
// binary content fills udh and data and keeps parts at 1, so it costs one credit per recipient.
struct GatewayLedger::Content
{
    GatewayDelivery::Kind kind = GatewayDelivery::Kind::Text;
    QString text;
    QByteArray udh;
    QByteArray data;
    int parts = 1;
};

namespace {

// These error lines travel as ordinary bodies with HTTP status 200; only a wrong method, path or
// command changes the HTTP status.
const QByteArray kAuthFailed = "ERR: 001, Authentication failed";
const QByteArray kSessionExpired = "ERR: 003, Session ID expired";
const QByteArray kMissingSession = "ERR: 005, Missing session ID";
const QByteArray kBadParameters = "ERR: 101, Invalid or missing parameters";
const QByteArray kBadDestination = "ERR: 105, Invalid Destination Address";
const QByteArray kTooManyParts = "ERR: 113, Maximum message parts exceeded";
const QByteArray kBadUnicode = "ERR: 116, Invalid Unicode Data";
const QByteArray kBadDeliveryTime = "ERR: 120, Invalid delivery time";
const QByteArray kNoCredit = "ERR: 301, No Credit Left";
const QByteArray kUnknownMessage = "ERR: 103, Unknown API message ID";
const QByteArray kBadVoucher = "ERR: 901, Invalid voucher token";
const QByteArray kVoucherUsed = "ERR: 902, Voucher already used";

// Limit in bytes for header and data together: a 6-byte header leaves room for 134 bytes of data.
constexpr qsizetype kMaxUserData = 140;
constexpr int kPassedOn = 3;
constexpr int kDelivered = 4;
// The highest concat value a request may ask for, however short its text is.
constexpr int kMaxConcat = 3;

// Gives two hex digits per byte, so the 16 bytes used for session and message ids become 32
// characters.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, '\0');
    for (char &c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// Up to 12 significant digits without trailing zeros: 10 gives "10" and 2.5 gives "2.5".
QString creditText(double credits)
{
    return QString::number(credits, 'g', 12);
}

// Accepts an empty string, so callers that need data must check for that themselves.
bool isHex(const QString &text)
{
    if (text.size() % 2 != 0)
        return false;
    for (QChar c : text)
        if (!isxdigit(c.unicode() < 0x80 ? c.toLatin1() : 'x'))
            return false;
    return true;
}

// Returns an empty array on success and the error reply otherwise. The Unicode branch appends to
// the text, so the caller must pass an empty string.
QByteArray readText(const GatewayRequest &request, QString *text, int *parts)
{
    const QString raw = request.field(QStringLiteral("text"));
    if (raw.isEmpty())
        return kBadParameters;
    if (request.field(QStringLiteral("unicode")) == QLatin1String("1")) {
        // Each UTF-16 unit takes four hex digits, so a length that is even but not a multiple of
        // four would leave half a unit.
        if (!isHex(raw) || raw.size() % 4 != 0)
            return kBadUnicode;
        const QByteArray ucs2 = QByteArray::fromHex(raw.toLatin1());
        // The high byte comes first: "00410042" becomes the bytes 00 41 00 42 and then "AB".
        for (qsizetype i = 0; i < ucs2.size(); i += 2)
            *text += QChar(ushort((quint8(ucs2[i]) << 8) | quint8(ucs2[i + 1])));
        *parts = SmsText::parts(*text, SmsText::Coding::Ucs2);
    } else {
        *text = raw;
        *parts = SmsText::parts(*text, SmsText::Coding::CodePage);
    }
    // Stays true when concat is absent, in which case one part is allowed.
    bool ok = true;
    const QString concat = request.field(QStringLiteral("concat"));
    const int allowed = concat.isNull() ? 1 : concat.toInt(&ok);
    if (!ok || allowed < 1)
        return kBadParameters;
    // Two parts without concat are refused, and two parts with concat 3 pass; concat 4 is refused
    // even for a text that fits one part.
    return *parts > allowed || allowed > kMaxConcat ? kTooManyParts : QByteArray();
}

} // namespace

// Acceptance times are readings of this clock, so it has to run before the first message is
// issued.
GatewayLedger::GatewayLedger()
{
    m_clock.start();
}

// Takes the request by value because the reply is filled in before it is recorded. State change,
// record and deliveries happen under one lock, so their order agrees between threads. The
// observers are copied inside the lock and called after it is released, which lets an observer
// call back into the ledger without deadlock.
GatewayLedger::Answer GatewayLedger::handle(GatewayRequest request)
{
    QList<GatewayDelivery> accepted;
    Answer result;
    std::function<void(const GatewayRequest &)> requestObserver;
    std::function<void(const GatewayDelivery &)> deliveryObserver;
    {
        std::lock_guard lock(m_mutex);
        // The fault is taken before the command runs, so a faulted send spends no credit and
        // issues no id.
        result.fault = takeFault(request.command);
        if (!result.fault)
            result = answer(request, &accepted);
        else if (result.fault->kind == GatewayFault::Kind::Reply)
            request.reply = result.fault->body;
        // For faults other than Reply, the recorded reply stays empty.
        if (!result.fault)
            request.reply = result.body;
        m_requests.append(request);
        m_deliveries += accepted;
        requestObserver = m_requestObserver;
        deliveryObserver = m_deliveryObserver;
    }
    if (requestObserver)
        requestObserver(request);
    if (deliveryObserver)
        for (const GatewayDelivery &delivery : accepted)
            deliveryObserver(delivery);
    return result;
}

// A fault scripted for the command itself goes before the "*" entry, and only the one used is
// counted down.
std::optional<GatewayFault> GatewayLedger::takeFault(const QString &command)
{
    auto it = m_faults.find(command);
    if (it == m_faults.end())
        it = m_faults.find(QStringLiteral("*"));
    if (it == m_faults.end())
        return std::nullopt;
    // Copied before the countdown, since erasing the entry invalidates the iterator.
    const GatewayFault fault = *it;
    // With times 2, the first request leaves 1 and the second reaches 0 and removes the entry; a
    // negative count is never touched.
    if (it->times > 0 && --it->times == 0)
        m_faults.erase(it);
    return fault;
}

// The method is checked before the path, so a GET to an unknown path gets 405, not 404.
GatewayLedger::Answer GatewayLedger::answer(const GatewayRequest &request, QList<GatewayDelivery> *accepted)
{
    Answer result;
    if (request.method != "POST") {
        result.status = 405;
        result.body = "Method Not Allowed";
    } else if (!request.target.startsWith("/http/")) {
        result.status = 404;
        result.body = "Not Found";
    } else if (request.command == QLatin1String("auth")) {
        result.body = authenticate(request);
    } else if (request.command == QLatin1String("getbalance")) {
        result.body = queryBalance(request);
    } else if (request.command == QLatin1String("token_pay")) {
        result.body = payToken(request);
    } else if (request.command == QLatin1String("sendmsg")) {
        result.body = sendMessage(request, accepted);
    } else if (request.command == QLatin1String("querymsg")) {
        result.body = queryMessage(request);
    } else {
        result.status = 404;
        result.body = "Not Found";
    }
    return result;
}

// All three fields are required up front, so a missing user gives error 001 here instead of the
// 005 that account would report.
QByteArray GatewayLedger::authenticate(const GatewayRequest &request)
{
    QByteArray error;
    if (!request.hasField(QStringLiteral("api_id")) || !request.hasField(QStringLiteral("user"))
        || !request.hasField(QStringLiteral("password")))
        return kAuthFailed;
    GatewayAccount *found = account(request, &error);
    if (!found)
        return error;
    const QString session = randomHex(16);
    // A user may hold several sessions at once, because each login adds its own entry.
    m_sessions.insert(session, found->user);
    return "OK: " + session.toLatin1();
}

QByteArray GatewayLedger::queryBalance(const GatewayRequest &request)
{
    QByteArray error;
    GatewayAccount *found = account(request, &error);
    return found ? "Credit: " + creditText(found->balance).toLatin1() : error;
}

// All checks come before the first change, so a refused payment leaves both balance and voucher as
// they were.
QByteArray GatewayLedger::payToken(const GatewayRequest &request)
{
    QByteArray error;
    GatewayAccount *found = account(request, &error);
    if (!found)
        return error;
    const QString token = request.field(QStringLiteral("token"));
    if (token.isEmpty())
        return kBadParameters;
    auto voucher = m_vouchers.find(token);
    if (voucher == m_vouchers.end())
        return kBadVoucher;
    if (voucher->used)
        return kVoucherUsed;
    // Marking it used makes a second payment with the same token end in error 902.
    voucher->used = true;
    found->balance += voucher->credits;
    return "OK: " + creditText(voucher->credits).toLatin1() + " credits added";
}

// Finds the account by session id or, without one, by user, password and API id together. On
// failure it returns null and sets the error. The pointer leads into m_accounts, so it is valid
// only while the lock is held and no account is added.
GatewayAccount *GatewayLedger::account(const GatewayRequest &request, QByteArray *error)
{
    const QString session = request.field(QStringLiteral("session_id"));
    const QString user = request.field(QStringLiteral("user"));
    // A session id that is not empty decides alone: if it is unknown, the credentials in the same
    // request are not tried.
    if (!session.isEmpty()) {
        const QString owner = m_sessions.value(session);
        for (GatewayAccount &candidate : m_accounts)
            if (!owner.isEmpty() && candidate.user == owner)
                return &candidate;
        *error = kSessionExpired;
        return nullptr;
    }
    if (user.isNull()) {
        *error = kMissingSession;
        return nullptr;
    }
    for (GatewayAccount &candidate : m_accounts)
        if (candidate.user == user && candidate.password == request.field(QStringLiteral("password"))
            && candidate.apiId == request.field(QStringLiteral("api_id")))
            return &candidate;
    *error = kAuthFailed;
    return nullptr;
}

// Checks everything that concerns the whole message before looking at recipients, so a malformed
// request costs nothing. After that each recipient succeeds or fails alone, with one reply line
// each in the order given.
QByteArray GatewayLedger::sendMessage(const GatewayRequest &request, QList<GatewayDelivery> *accepted)
{
    QByteArray error;
    GatewayAccount *payer = account(request, &error);
    if (!payer)
        return error;
    // Empty entries are skipped, so "4912345678,,4912345679" gives two recipients; a number listed
    // twice is charged twice.
    QStringList recipients = request.field(QStringLiteral("to")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &number : recipients)
        number = number.trimmed();
    if (recipients.isEmpty())
        return kBadParameters;

    Content content;
    const QString udh = request.field(QStringLiteral("udh"));
    // The presence of udh selects binary content; the text and msg_type fields are then not read.
    if (!udh.isNull()) {
        const QString data = request.field(QStringLiteral("data"));
        if (!isHex(udh) || !isHex(data) || data.isEmpty())
            return kBadParameters;
        content.udh = QByteArray::fromHex(udh.toLatin1());
        content.data = QByteArray::fromHex(data.toLatin1());
        if (content.udh.size() + content.data.size() > kMaxUserData)
            return kTooManyParts;
    } else {
        error = readText(request, &content.text, &content.parts);
        if (!error.isEmpty())
            return error;
        const QString type = request.field(QStringLiteral("msg_type"));
        if (type == QLatin1String("SMS_FLASH"))
            content.kind = GatewayDelivery::Kind::Flash;
        else if (!type.isNull() && type != QLatin1String("SMS_TEXT"))
            return kBadParameters;
    }
    GatewayDelivery base;
    base.user = payer->user;
    base.from = request.field(QStringLiteral("from"));
    const QString delay = request.field(QStringLiteral("deliv_time"));
    bool ok = true;
    // An absent delay leaves ok true and means 0 minutes; text that is not a number clears ok.
    base.delayMinutes = delay.isNull() ? 0 : delay.toInt(&ok);
    if (!ok || base.delayMinutes < 0)
        return kBadDeliveryTime;

    QList<QByteArray> lines;
    // With a balance of 3 and a two-part text for two valid numbers, the first is charged 2 and
    // the second gets the no-credit line, because only 1 is left.
    for (const QString &number : recipients) {
        const QByteArray line = recipientLine(payer, number, content.parts);
        // Only replies to several recipients name the number, so that the client can match lines
        // to recipients.
        lines.append(recipients.size() == 1 ? line : line + " To: " + number.toUtf8());
        if (line.startsWith("ID:"))
            base.recipients.append(number);
    }
    // One delivery covers all accepted recipients; when none was accepted, nothing is reported.
    if (!base.recipients.isEmpty())
        deliver(content, base, accepted);
    return lines.join('\n');
}

// Tests number format, scripted refusal and credit in that order, and charges and issues an id
// only when all three pass.
QByteArray GatewayLedger::recipientLine(GatewayAccount *payer, const QString &number, int credits)
{
    // Digits only, 7 to 15 of them, so a number with a leading plus is refused.
    static const QRegularExpression valid(QStringLiteral("^[0-9]{7,15}$"));
    if (!valid.match(number).hasMatch())
        return kBadDestination;
    if (m_refusals.contains(number))
        return m_refusals.value(number).toUtf8();
    if (payer->balance < credits)
        return kNoCredit;
    payer->balance -= credits;
    const QString id = randomHex(16);
    // Keeps the payer and the number because a later query checks the owner and matches the number
    // against the failure pattern.
    m_issued.insert(id, Issued{payer->user, number, m_clock.elapsed()});
    return "ID: " + id.toLatin1();
}

QByteArray GatewayLedger::queryMessage(const GatewayRequest &request)
{
    QByteArray error;
    const GatewayAccount *asker = account(request, &error);
    if (!asker)
        return error;
    const QString id = request.field(QStringLiteral("apimsgid"));
    if (id.isEmpty())
        return kBadParameters;
    const int status = statusOf(id, asker->user);
    // An unknown id and another user's id get the same reply.
    if (status == 0)
        return kUnknownMessage;
    // The status is padded to three digits, so 4 is sent as "004".
    return "ID: " + id.toUtf8() + " Status: " + QByteArray::number(status).rightJustified(3, '0');
}

// The status of a message of `user` now; 0 when the id is not one of theirs.
int GatewayLedger::statusOf(const QString &messageId, const QString &user) const
{
    const auto issued = m_issued.constFind(messageId);
    if (issued == m_issued.constEnd() || issued->user != user)
        return 0;
    // A status set by hand wins over the plan at once, even before the delivery time has passed.
    if (const auto set = m_statuses.constFind(messageId); set != m_statuses.constEnd())
        return *set;
    // With deliverAfterMs 5000, a query after 4999 ms still gives 3 and one after 5000 ms gives
    // the final status; with 0 the first query is already final.
    if (m_clock.elapsed() - issued->acceptedMs < m_plan.deliverAfterMs)
        return kPassedOn;
    // An empty pattern would match every number, so it is ruled out first. The match is not
    // anchored: "99" fails any number that contains it.
    const bool fails = !m_plan.failNumbers.pattern().isEmpty() && m_plan.failNumbers.match(issued->number).hasMatch();
    return fails ? m_plan.failStatus : kDelivered;
}

// Content with a header goes to the handset assembler, which may return nothing yet; the send has
// then been charged and answered, but no delivery is reported for it.
void GatewayLedger::deliver(const Content &content, const GatewayDelivery &base, QList<GatewayDelivery> *accepted)
{
    if (!content.udh.isEmpty()) {
        if (std::optional<GatewayDelivery> whole = m_handsets.take(content.udh, content.data, base))
            accepted->append(*whole);
        return;
    }
    GatewayDelivery delivery = base;
    delivery.kind = content.kind;
    delivery.text = content.text;
    accepted->append(delivery);
}

void GatewayLedger::addAccount(const GatewayAccount &account)
{
    std::lock_guard lock(m_mutex);
    m_accounts.append(account);
}

// An unknown user gives 0, the same as an account without credit.
double GatewayLedger::balance(const QString &user) const
{
    std::lock_guard lock(m_mutex);
    for (const GatewayAccount &account : m_accounts)
        if (account.user == user)
            return account.balance;
    return 0;
}

// Adding a token again replaces its entry, which makes a used voucher payable once more.
void GatewayLedger::addVoucher(const QString &token, double credits)
{
    std::lock_guard lock(m_mutex);
    m_vouchers.insert(token, Voucher{credits, false});
}

void GatewayLedger::refuseRecipient(const QString &number, const QString &errorLine)
{
    std::lock_guard lock(m_mutex);
    m_refusals.insert(number, errorLine);
}

// Holds one fault per command; a new one replaces the old together with its remaining count.
void GatewayLedger::scriptFault(const QString &command, const GatewayFault &fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.insert(command, fault);
}

void GatewayLedger::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

// Also affects messages already issued, since their status is worked out at each query.
void GatewayLedger::setStatusPlan(const GatewayStatusPlan &plan)
{
    std::lock_guard lock(m_mutex);
    m_plan = plan;
}

// The id is not checked here; the status shows only when the id was issued to the user who asks.
void GatewayLedger::setMessageStatus(const QString &messageId, int status)
{
    std::lock_guard lock(m_mutex);
    m_statuses.insert(messageId, status);
}

QList<GatewayRequest> GatewayLedger::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// Empties only the request record; deliveries, balances and issued ids stay.
void GatewayLedger::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

QList<GatewayDelivery> GatewayLedger::deliveries() const
{
    std::lock_guard lock(m_mutex);
    return m_deliveries;
}

// A handle call already past its locked section may still call the previous observer after this
// returns. Observers run on the thread that called handle.
void GatewayLedger::setRequestObserver(std::function<void(const GatewayRequest &)> observer)
{
    std::lock_guard lock(m_mutex);
    m_requestObserver = std::move(observer);
}

void GatewayLedger::setDeliveryObserver(std::function<void(const GatewayDelivery &)> observer)
{
    std::lock_guard lock(m_mutex);
    m_deliveryObserver = std::move(observer);
}
