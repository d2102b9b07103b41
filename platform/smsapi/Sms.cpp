/*
 * Sends commands to an SMS gateway as HTTP form posts and turns the reply lines into result
 * strings. A call clears the last error, checks its arguments, goes through post() and then
 * matches the tags of the lines that came back. Balance, voucher and status queries run on
 * m_session, which ensureSession() obtains when it is empty; sending passes the credentials in
 * each request instead. Failures end in fail(), directly or through failWith() and malformed(), or
 * in failWith() itself, so the error fields agree with the returned text.
 */
#include "platform/smsapi/Sms.h"

#include "platform/protect/SecretMemory.h"

#include "platform/smsapi/GatewayLink.h"
#include "platform/smsapi/GatewayReply.h"
#include "platform/smsapi/SmsErrors.h"
#include "platform/smsapi/SmsMessageParts.h"
#include "platform/smsapi/SmsSettings.h"

namespace {

const QString kOk = QStringLiteral("OK");
const QString kErr = QStringLiteral("ERR");
const QString kId = QStringLiteral("ID");

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// A value with a space in it is taken for some other text after "OK:", not for a session.
bool isSessionId(const QString &value)
{
    return !value.isEmpty() && !value.contains(QLatin1Char(' '));
}

} // namespace

CSms::CSms(QObject *parent)
    : QObject(parent)
{
}

CSms::~CSms()
{
    SecretMemory::wipe(m_authPassword);
}

void CSms::setAuthPassword(const QString &value)
{
    // The old password is wiped before the shield can go, and a new shield is up before the new
    // password is stored. Replacing one password by another keeps the existing shield.
    SecretMemory::wipe(m_authPassword);
    if (value.isEmpty())
        m_authShield.reset();
    else if (!m_authShield)
        m_authShield.emplace();
    m_authPassword = value;
}

QString CSms::Authenticate(const QString &apiId, const QString &user, const QString &password, bool)
{
    clearError();
    // Dropped before the attempt, so that a failed login leaves no session; ensureSession() judges
    // success by this.
    m_session.clear();
    QByteArray secret = utf8(password);
    const SecretMemory::Guard wipe({}, {&secret});
    QStringList lines;
    // post() has already set the error fields on failure; passing them through fail() again only
    // builds the "ERR: ..." text from them.
    if (!post(QStringLiteral("auth"), {{QStringLiteral("api_id"), utf8(apiId)}, {QStringLiteral("user"), utf8(user)},
                                       {QStringLiteral("password"), secret}}, &lines))
        return fail(m_lastErrorNumber, m_lastErrorText);
    // value(0) gives an empty string for a reply without lines, which has no tag and so ends in
    // malformed().
    const QString line = lines.value(0);
    if (lines.size() == 1 && CGatewayReply::hasTag(line, kOk) && isSessionId(CGatewayReply::value(line))) {
        m_session = CGatewayReply::value(line);
        return line;
    }
    return CGatewayReply::hasTag(line, kErr) ? failWith(line) : malformed();
}

QString CSms::QueryBalance()
{
    clearError();
    QString failure;
    QStringList lines;
    // The text in `failure` is not used: this method returns an empty string on failure, and the
    // reason stays in the error fields.
    if (!ensureSession(&failure) || !post(QStringLiteral("getbalance"), {{QStringLiteral("session_id"), utf8(m_session)}}, &lines))
        return QString();
    const QString line = lines.value(0);
    bool isNumber = false;
    // The conversion is only a test; the gateway's own digits are returned, so "12.50" stays
    // "12.50".
    CGatewayReply::value(line).toDouble(&isNumber);
    if (lines.size() == 1 && CGatewayReply::hasTag(line, QStringLiteral("Credit")) && isNumber)
        return CGatewayReply::value(line);
    if (CGatewayReply::hasTag(line, kErr))
        failWith(line);
    else
        malformed();
    return QString();
}

QString CSms::PayToken(const QString &token)
{
    clearError();
    QString failure;
    // A failed login's "ERR: ..." text becomes this call's result.
    if (!ensureSession(&failure))
        return failure;
    QStringList lines;
    if (!post(QStringLiteral("token_pay"), {{QStringLiteral("session_id"), utf8(m_session)}, {QStringLiteral("token"), utf8(token)}},
              &lines))
        return fail(m_lastErrorNumber, m_lastErrorText);
    const QString line = lines.value(0);
    if (lines.size() == 1 && CGatewayReply::hasTag(line, kOk))
        return line;
    return CGatewayReply::hasTag(line, kErr) ? failWith(line) : malformed();
}

QString CSms::SendSimpleSMS(const QString &apiId, const QString &user, const QString &password, const QString &to,
                            const QString &data)
{
    clearError();
    // Cleared before the arguments are checked, so a call refused for them leaves no ids of an
    // earlier message.
    m_messageIds.clear();
    // The split list serves to count and match the reply lines; the gateway gets `to` as given.
    QStringList recipients = to.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &number : recipients)
        number = number.trimmed();
    if (recipients.isEmpty())
        return fail(SmsErrors::kInvalidArgument, QStringLiteral("No recipient was given"));
    QList<SmsForm> parts;
    QString error;
    // All parts are built before the first request, so data that can't be encoded sends nothing.
    if (!CSmsMessageParts::build(m_msgType, data, m_unicode, &parts, &error))
        return fail(SmsErrors::kInvalidArgument, error);
    QByteArray secret = utf8(password);
    const SecretMemory::Guard wipe({}, {&secret});
    SmsForm common{{QStringLiteral("api_id"), utf8(apiId)}, {QStringLiteral("user"), utf8(user)},
                   {QStringLiteral("password"), secret}, {QStringLiteral("to"), utf8(to)}};
    // Sender and delivery time are left out of the form when unset, rather than sent empty or as
    // 0.
    if (!m_from.isEmpty())
        common.append({QStringLiteral("from"), utf8(m_from)});
    if (m_deliveryTime != 0)
        common.append({QStringLiteral("deliv_time"), QByteArray::number(m_deliveryTime)});
    return sendParts(parts, common, recipients);
}

QString CSms::sendParts(const QList<SmsForm> &parts, const SmsForm &common, const QStringList &recipients)
{
    // One slot per recipient and part, made up front so that positions hold even when sending
    // stops early. With 2 recipients and 3 parts there are 6 slots, and the second recipient's
    // last part is at 1 * 3 + 2 = 5.
    m_messageIds = QStringList(recipients.size() * parts.size(), QStringLiteral(""));
    QStringList accepted;
    for (qsizetype part = 0; part < parts.size(); ++part) {
        QStringList lines;
        if (!post(QStringLiteral("sendmsg"), common + parts[part], &lines))
            return fail(m_lastErrorNumber, m_lastErrorText);
        // Must come before the checks below: they return at the first bad line, and the ids of
        // accepted recipients would be lost.
        keepIds(lines, recipients, part, parts.size());
        for (const QString &line : lines) {
            if (CGatewayReply::hasTag(line, kErr))
                return failWith(line);
            if (!CGatewayReply::hasTag(line, kId))
                return malformed();
        }
        // Tested after the lines, so that a single "ERR:" line for several recipients is reported
        // as the gateway's error and not as a wrong count. A reply without lines fails here.
        if (lines.size() != recipients.size())
            return fail(SmsErrors::kMalformedReply, QStringLiteral("The gateway did not answer for every recipient"));
        accepted += lines;
    }
    // These lines are in order of part and then reply line, unlike m_messageIds, which is grouped
    // by recipient.
    return accepted.join(QLatin1Char('\n'));
}

void CSms::keepIds(const QStringList &lines, const QStringList &recipients, qsizetype part, qsizetype parts)
{
    const auto free = [&](qsizetype recipient) { return m_messageIds[recipient * parts + part].isEmpty(); };
    // `position` counts error lines too, so an id on the second line still belongs to the second
    // recipient when the first was refused.
    for (qsizetype position = 0; position < lines.size(); ++position) {
        QString id;
        QString number;
        if (!CGatewayReply::parseId(lines[position], &id, &number))
            continue;
        // A line for a recipient already answered for is a repeat, not the next one's.
        qsizetype recipient = recipients.contains(number) ? recipients.size() : position;
        for (qsizetype i = 0; i < recipients.size() && recipient == recipients.size(); ++i)
            if (recipients[i] == number && free(i))
                recipient = i;
        // The range test must come first: with more lines than recipients, `position` can lie past
        // the end.
        if (recipient < recipients.size() && free(recipient))
            m_messageIds[recipient * parts + part] = id;
    }
}

QString CSms::QueryMessage(const QString &apiMsgId)
{
    clearError();
    if (apiMsgId.trimmed().isEmpty()) {
        fail(SmsErrors::kInvalidArgument, QStringLiteral("No message id was given"));
        return QString();
    }
    QString failure;
    QStringList lines;
    if (!ensureSession(&failure)
        || !post(QStringLiteral("querymsg"), {{QStringLiteral("session_id"), utf8(m_session)}, {QStringLiteral("apimsgid"), utf8(apiMsgId)}},
                 &lines))
        return QString();
    const QString line = lines.value(0);
    QString id;
    QString status;
    // The answer must name the id asked for, so the status of another message is never returned.
    if (lines.size() == 1 && CGatewayReply::parseStatus(line, &id, &status) && id == apiMsgId)
        return status;
    if (lines.size() == 1 && CGatewayReply::hasTag(line, kErr))
        failWith(line);
    else
        malformed();
    return QString();
}

QString CSms::ConfigureProxy(qint32 mode, const QString &host, const QString &port)
{
    clearError();
    if (mode == 1) {
        m_proxy = QNetworkProxy(QNetworkProxy::NoProxy);
        return kOk;
    }
    // Mode 1 returned above without looking at host or port; the checks below apply to mode 4
    // alone.
    if (mode != 4)
        return fail(SmsErrors::kInvalidArgument, QStringLiteral("Proxy mode %1 is not supported; use 1 (direct) or 4 (HTTP proxy)").arg(mode));
    const QString name = host.trimmed();
    // The QUrl only tests the form of the host name; the trimmed text itself goes into the proxy
    // setting.
    QUrl check;
    check.setHost(name, QUrl::StrictMode);
    if (name.isEmpty() || !check.isValid() || check.host().isEmpty())
        return fail(SmsErrors::kInvalidArgument, QStringLiteral("The proxy host \"%1\" is not a host name or address").arg(host));
    bool isNumber = false;
    const uint number = port.trimmed().toUInt(&isNumber);
    // The range must be checked before the cast to quint16, which would turn 65537 into 1.
    if (!isNumber || number < 1 || number > 65535)
        return fail(SmsErrors::kInvalidArgument, QStringLiteral("The proxy port \"%1\" is not a number from 1 to 65535").arg(port));
    m_proxy = QNetworkProxy(QNetworkProxy::HttpProxy, name, quint16(number));
    return kOk;
}

bool CSms::post(const QString &command, const SmsForm &form, QStringList *lines)
{
    const CSmsSettings settings = CSmsSettings::load();
    QString reason;
    // Comes before the link is used, so a refused address gets no request and no credentials.
    if (!settings.addressAllowed(&reason)) {
        fail(SmsErrors::kAddressRefused, reason);
        return false;
    }
    const CGatewayLink::Result result =
        CGatewayLink::post(settings.commandUrl(command), form, m_proxy, settings.timeoutMs(), CSmsSettings::kReplyCap);
    if (!result.ok) {
        fail(result.errorNumber, result.errorText);
        return false;
    }
    *lines = CGatewayReply::lines(result.body);
    return true;
}

bool CSms::ensureSession(QString *failure)
{
    if (!m_session.isEmpty())
        return true;
    const QString result = Authenticate(m_authApiId, m_authUser, m_authPassword, false);
    // The session, not the result text, tells success, because Authenticate() sets it only for a
    // well-formed "OK:" reply.
    if (!m_session.isEmpty())
        return true;
    *failure = result;
    return false;
}

QString CSms::fail(qint32 number, const QString &text)
{
    m_lastErrorNumber = number;
    m_lastErrorText = text;
    // The text is filled in last, so a "%1" inside it is not taken for a place marker. fail(7,
    // "x") gives "ERR: 7, x", the same form as a gateway error line.
    return QStringLiteral("ERR: %1, %2").arg(number).arg(text);
}

QString CSms::failWith(const QString &errorLine)
{
    qint32 number = 0;
    QString text;
    // A line tagged "ERR:" but without a readable code is reported as malformed, and the caller
    // gets that text instead of the line.
    if (!CGatewayReply::parseError(errorLine, &number, &text))
        return malformed();
    // With the session gone, the next call that needs one authenticates anew; the current call is
    // not repeated.
    if (number == 3)
        m_session.clear();
    m_lastErrorNumber = number;
    m_lastErrorText = text;
    return errorLine;
}

QString CSms::malformed()
{
    return fail(SmsErrors::kMalformedReply, QStringLiteral("The gateway's reply could not be understood"));
}

void CSms::clearError()
{
    m_lastErrorNumber = 0;
    m_lastErrorText.clear();
}
