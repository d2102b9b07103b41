/*
 * Carries one message from the late-bound call to a series of Kannel requests. SendSMSMessage runs
 * the steps in a fixed order: it uses up the proxy setting, splits the recipients, reads the
 * account, prepares the messages once and then submits that same list to each recipient in turn. A
 * step that fails records its reason in the shared error fields and ends the call, so callers
 * further up just pass the failure on. Request ids gather in m_messageIds while the submission
 * runs.
 */
#include "plugin/kannel/KNL.h"

#include "gateway/KannelTransport.h"
#include "platform/protect/DataProtection.h"
#include "platform/protect/SecretMemory.h"
#include "platform/smsapi/GatewayLink.h"
#include "platform/smsapi/Sms.h"
#include "platform/smsapi/SmsMessageParts.h"
#include "platform/smsapi/SmsSettings.h"
#include "plugin/PluginMessageType.h"
#include "plugin/SmsPayload.h"
#include "plugin/kannel/KannelReply.h"
#include "shared/ConfigNames.h"
#include "shared/ControlCharacters.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

#include <QRandomGenerator>
#include <QUrl>

using namespace ConfigNames;
using ControlCharacters::escaped;

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Numbers are trimmed and blank entries dropped, so "123, ,456," gives "123" and "456". Duplicates
// stay, and each one gets requests of its own.
QStringList recipientsOf(const QString &list)
{
    QStringList recipients;
    for (const QString &number : list.split(QLatin1Char(',')))
        if (!number.trimmed().isEmpty())
            recipients.append(number.trimmed());
    return recipients;
}

} // namespace

CKNL::CKNL(QObject *parent)
    : QObject(parent)
    , m_installation(LookUpInstallPath())
    , m_logger(Logger::programFile(m_installation.path))
{
}

CKNL::~CKNL() = default;

// The last two parameters have no names because the user and password are neither used nor logged
// here. The proxy is replaced on every call, also when IsProxy is false.
bool CKNL::InitProxy(bool IsProxy, const QString &ProxyName, const QString &ProxyPort, const QString &,
                     const QString &)
{
    m_proxyArmed = true;
    m_proxy = KannelTransport::proxy(IsProxy, ProxyName, ProxyPort);
    log(QStringLiteral("KNL:InitProxy() was called:- IsProxy = ") + yesNo(IsProxy) + QStringLiteral(", ProxyName = ")
        + escaped(ProxyName) + QStringLiteral(" , ProxyPort = ") + escaped(ProxyPort));
    return true;
}

QString CKNL::GetLastError()
{
    const QString result = m_errorNumber + QStringLiteral(" - ") + m_errorText;
    log(QStringLiteral("KNL:GetLastError() was called. Return value was :'") + escaped(result));
    return result;
}

bool CKNL::SendSMSMessage(const QString &RecipientsList, qint16 TotalRecips, const QString &Sender,
                          qint16 NumOfConcats, qint16 MsgType, const QString &MessageData, qint32 timeDelay,
                          qint16 IsUnicode, const QString &CountryCode, const QString &NetworkCode,
                          const QString & /*UDH*/, const QString &PicMsgText)
{
    // The message data runs to thousands of characters: its line is made only to be written.
    if (m_logger.isOn())
        log(QStringLiteral("KNL:SendSMSMessage() was called; Parameters were : [RecipientsList] = ") + escaped(RecipientsList)
            + QStringLiteral(" , [TotalRecips] = ") + QString::number(TotalRecips) + QStringLiteral(" , [Sender] = ")
            + escaped(Sender) + QStringLiteral(" , [NumOfConcats] = ") + QString::number(NumOfConcats)
            + QStringLiteral(" , [MsgType] = ") + QString::number(MsgType) + QStringLiteral(" , [MessageData] = ")
            + escaped(MessageData) + QStringLiteral(" , [timeDelay] = ") + QString::number(timeDelay)
            + QStringLiteral(" , [IsUnicode] = ") + QString::number(IsUnicode) + QStringLiteral(";"));
    // Cleared before the first check, so a call that stops early leaves an empty list and not the
    // ids of the message before it.
    m_messageIds.clear();
    if (!m_proxyArmed) {
        recordFailure({PluginErrors::ProxyNotSet, QStringLiteral("The proxy settings were not given before this message"),
                       QStringLiteral("KNL:SendSMSMessage() can not continue:- PROXY IS NOT SET -- returning")});
        return false;
    }
    // The setting is used up here, before the remaining checks. A call that fails later, for
    // instance for want of a recipient, therefore also needs a new InitProxy before the next
    // attempt.
    m_proxyArmed = false;
    const QStringList recipients = recipientsOf(RecipientsList);
    if (recipients.isEmpty()) {
        recordFailure({PluginErrors::NoRecipient, QStringLiteral("No recipient was given"), QString()});
        return false;
    }
    if (!readAccount())
        return false;
    Messages messages = prepareMessages(MsgType, MessageData, IsUnicode, CountryCode, NetworkCode, PicMsgText);
    if (!messages)
        return false;
    // A negative delay counts as none: -5 becomes 0, while 10 stays 10. Every part of the message
    // gets the same delay.
    for (KannelRequest::Message &message : *messages)
        message.deferredMinutes = qMax(0, timeDelay);
    // The caller's sender wins; a blank one falls back to the sender configured with the account.
    return submitAll(recipients, Sender.trimmed().isEmpty() ? m_account.from : Sender.trimmed(), *messages);
}

void CKNL::log(const QString &line)
{
    m_logger.WriteLine(line, 0);
}

// Overwrites the failure before it, and a later success does not reset it, so GetLastError is
// meaningful only right after a false result. An empty logLine means that nothing is written to
// the log.
void CKNL::recordFailure(const PluginFailure &failure)
{
    m_errorNumber = QString::number(failure.number);
    m_errorText = failure.description;
    if (!failure.logLine.isEmpty())
        log(failure.logLine);
}

bool CKNL::readAccount()
{
    const QString configPath = m_installation.entryFound ? InstallFile(m_installation.path, kFileName) : QString();
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    // The order matters: the parser is initialised before it loads, and isUnreadable is asked only
    // after a load that succeeded. Any of the three ends in the same recorded failure.
    if (!parser.Init() || !parser.Load(configPath) || parser.isUnreadable()) {
        recordFailure({PluginErrors::ConfigLoad,
                       QStringLiteral("The configuration file %1 cannot be read: %2").arg(configPath, parser.errorString()),
                       QStringLiteral("KNL:SendSMSMessage->Can not Load Config.xml File")});
        return false;
    }
    XmlConfigParser::TagList pairs;
    // As stored: the password is opened only for the requests that carry it.
    if (!parser.storedChildren(kKannelCode, pairs)) {
        recordFailure({PluginErrors::NoAccount, QStringLiteral("No Kannel account is configured in %1").arg(configPath),
                       QStringLiteral("KNL:SendSMSMessage->Can not find the KNL Configurations Settings")});
        return false;
    }
    // Starts from a fresh account, so a value since removed from Config.xml does not survive from
    // an earlier call on this object.
    m_account = KannelAccount();
    for (const auto &[name, text] : pairs) {
        // A blank address is skipped, which leaves the one a new KannelAccount starts with. The
        // user name and sender are taken untrimmed, unlike the address and the smsc.
        if (name == kUrl && !text.trimmed().isEmpty())
            m_account.url = text.trimmed();
        else if (name == kUserName)
            m_account.user = text;
        else if (name == kFrom)
            m_account.from = text;
        else if (name == kSmsc)
            m_account.smsc = text.trimmed();
    }
    // Still in its protected form here; submitAll opens it once there is something to send.
    parser.storedValue(kKannelCode, kPassword, &m_account.storedPassword);
    log(QStringLiteral("KNL:SendSMSMessage->Taking KNL UserName : ") + escaped(m_account.user));
    // Checked before any message is prepared, so a refused address ends the call without a request
    // being made.
    if (const QString refusal = KannelTransport::addressRefusal(m_account.url); !refusal.isEmpty()) {
        recordFailure({PluginErrors::AddressRefused, refusal, QStringLiteral("KNL:SendSMSMessage->The Kannel address was refused")});
        return false;
    }
    return true;
}

// An empty optional means the failure is already recorded, so the caller only has to return false.
// Both logo numbers share one path, and so do the three picture numbers.
CKNL::Messages CKNL::prepareMessages(qint16 msgType, const QString &data, qint16 isUnicode, const QString &country,
                                     const QString &network, const QString &pictureText)
{
    switch (msgType) {
    case PlainText:
    case FlashText:
        log(QStringLiteral("KNL:MsgType was set as text"));
        // Text stays a single request whatever its length, and any non-zero isUnicode selects
        // Unicode.
        return QList<KannelRequest::Message>{KannelRequest::text(data, isUnicode != 0, msgType == FlashText)};
    case OperatorLogo:
    case OperatorLogoMain: {
        const SmsPayload::Result logo = SmsPayload::logo(data, country, network);
        if (logo.failure) {
            recordFailure(*logo.failure);
            return std::nullopt;
        }
        log(QStringLiteral("KNL:MsgType was set as operator logo"));
        return binaryMessages(CSms::kTypeOperatorLogo, logo.data);
    }
    case PictureMessage:
    case FlashPicture:
    case PictureMessageMain: {
        const SmsPayload::Result picture = SmsPayload::picture(data, pictureText);
        if (picture.failure) {
            recordFailure(*picture.failure);
            return std::nullopt;
        }
        log(QStringLiteral("KNL:MsgType was set as picture message"));
        return binaryMessages(CSms::kTypePictureMessage, picture.data);
    }
    default:
        recordFailure({PluginErrors::UnknownMessageType, QStringLiteral("The message type %1 is not known").arg(msgType),
                       QString()});
        return std::nullopt;
    }
}

// Lets the component's own part builder cut the hex data into SMS parts, then turns each part's
// "udh" and "data" fields from hex into octets. Other fields of a part are passed over. The order
// of the parts is kept, since submit sends them and files their ids by position.
CKNL::Messages CKNL::binaryMessages(qint32 componentType, const QString &hex)
{
    QList<SmsForm> parts;
    QString error;
    if (!CSmsMessageParts::build(componentType, hex, false, &parts, &error)) {
        recordFailure({PluginErrors::BadImageData, error, QString()});
        return std::nullopt;
    }
    QList<KannelRequest::Message> messages;
    for (const SmsForm &form : parts) {
        // Declared inside the loop so that a part without a header or data gets an empty one, not
        // that of the part before.
        QByteArray udh;
        QByteArray data;
        for (const auto &[name, value] : form) {
            if (name == QLatin1String("udh"))
                udh = QByteArray::fromHex(value);
            else if (name == QLatin1String("data"))
                data = QByteArray::fromHex(value);
        }
        messages.append(KannelRequest::binary(udh, data));
    }
    return messages;
}

// A refused recipient does not stop the others: every recipient is tried and the reasons are
// collected. False can therefore mean that some recipients did get the message, and sending the
// whole list again would reach those twice.
bool CKNL::submitAll(const QStringList &recipients, const QString &from, const QList<KannelRequest::Message> &messages)
{
    QString password;
    // Declared after the password, so it is destroyed first and wipes the text while the string
    // still exists, on each way out of this function.
    const SecretMemory::Guard wipe({&password});
    if (!DataProtection::unprotect(m_account.storedPassword, &password)) {
        recordFailure({PluginErrors::PasswordUnreadable,
                       QStringLiteral("The stored Kannel password cannot be read; enter the account again"),
                       QStringLiteral("KNL:SendSMSMessage->The stored password cannot be read")});
        return false;
    }
    QStringList refused;
    for (const QString &to : recipients) {
        const QString reason = submit(to, from, messages, password);
        if (reason.isEmpty()) {
            log(QStringLiteral("KNL:Kannel accepted the message for ") + escaped(to));
            continue;
        }
        log(QStringLiteral("KNL:Kannel did not take the message for ") + escaped(to) + QStringLiteral(": ") + reason);
        refused.append(escaped(to) + QStringLiteral(": ") + reason);
    }
    if (refused.isEmpty())
        return true;
    // With three recipients and one refusal the text reads "did not go to 1 of 3 recipients",
    // followed by that number and its reason. Several refusals are separated by semicolons.
    recordFailure({PluginErrors::RecipientRefused,
                   QStringLiteral("The message did not go to %1 of %2 recipients: %3")
                       .arg(refused.size())
                       .arg(recipients.size())
                       .arg(refused.join(QStringLiteral("; "))),
                   QString()});
    return false;
}

QString CKNL::submit(const QString &to, const QString &from, const QList<KannelRequest::Message> &messages,
                     const QString &password)
{
    const CSmsSettings settings = CSmsSettings::load();
    // Every request of this recipient has its entry, "" until Kannel has taken it.
    const qsizetype first = m_messageIds.size();
    // Adding all entries up front keeps the positions fixed even when a part fails. For the second
    // recipient of a three-part message first is 3, so its parts own entries 3 to 5; if its second
    // part fails, they hold a token, "" and "".
    for (qsizetype i = 0; i < messages.size(); ++i)
        m_messageIds.append(QStringLiteral(""));
    // The first failure returns at once, so the parts after it are not sent to this recipient;
    // parts Kannel already took keep their tokens.
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const auto [token, reportUrl] = reportAddress();
        std::optional<CGatewayLink::Request> request =
            KannelRequest::build({m_account.user, password, from, to, m_account.smsc, reportUrl, kReportMask}, messages[i]);
        if (!request)
            return QStringLiteral("the user, the sender, the number or the report address holds a line break or another "
                                  "control character");
        const CGatewayLink::Result result = CGatewayLink::exchange(QUrl(m_account.url), std::move(*request), m_proxy,
                                                                   settings.timeoutMs(), CSmsSettings::kReplyCap);
        // No usable exchange took place, so there is no reply to judge and the transport's own
        // error text and number become the reason.
        if (!result.ok)
            return QStringLiteral("%1 (%2)").arg(result.errorText).arg(result.errorNumber);
        if (!KannelReply::accepted(result.status, result.body))
            return KannelReply::refusal(result.status, result.body);
        // Written only after Kannel accepted the request, so a token in the list stands for a part
        // that was taken.
        m_messageIds[first + i] = token;
    }
    return QString();
}

std::pair<QString, QString> CKNL::reportAddress() const
{
    // Four 32-bit words make 16 bytes, which toHex turns into a token of 32 hex digits.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QString token = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
    // The token is returned even without a report address, because MessageIds lists it either way.
    if (m_reportUrl.isEmpty())
        return {token, QString()};
    // An address that already has a query is extended with "&": "/report?x=1" becomes
    // "/report?x=1&id=..." and "/report" becomes "/report?id=...".
    const QChar joiner = m_reportUrl.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return {token, m_reportUrl + joiner + QStringLiteral("id=") + token + QStringLiteral("&type=%d")};
}
