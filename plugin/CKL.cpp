/*
 * Sends a message to a list of recipients through the gateway component. InitProxy has to come
 * first: it arms the object, and a successful send, a failed gateway start, a failed proxy setup
 * or an unknown message type disarms it again. A send reads the account, opens the password,
 * creates the gateway, sets the proxy, prepares the data and options and then submits. A step that
 * fails records its number and text, which GetLastError returns, and ends the send.
 */
#include "plugin/CKL.h"

#include "platform/protect/DataProtection.h"
#include "platform/protect/SecretMemory.h"
#include "plugin/PluginMessageType.h"
#include "plugin/SmsPayload.h"
#include "shared/ConfigNames.h"
#include "shared/ControlCharacters.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

using namespace ConfigNames;
using ControlCharacters::escaped;

namespace {

const QString kPasswordUnreadable =
    QStringLiteral("The stored gateway password cannot be read; enter the account again");

// The component's message types.
constexpr qint32 kGatewayText = 0;
constexpr qint32 kGatewayLogo = 3;
constexpr qint32 kGatewayPicture = 5;
constexpr qint32 kGatewayFlashText = 6; // shown at once, not stored
constexpr qint32 kPictureOption = 2;

// The log line of a flash text and a flash picture, as the plug-in has always written it.
const QString kFlashTextLine = QStringLiteral("D-MsgType was set as ");

// Compares just the first two characters, so the prefix has to be two long: "id: 7" matches ID,
// "ERR" does not.
bool beginsWith(const QString &result, const char *prefix)
{
    return result.left(2).compare(QLatin1String(prefix), Qt::CaseInsensitive) == 0;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

// Members are initialised in the order the class declares them, so m_installation has to be
// declared before m_logger, which is built from its path.
CCKL::CCKL(QObject *parent)
    : QObject(parent)
    , m_installation(LookUpInstallPath())
    , m_logger(Logger::programFile(m_installation.path))
{
}

CCKL::~CCKL() = default;

bool CCKL::InitProxy(bool IsProxy, const QString &ProxyName, const QString &ProxyPort,
                     const QString &ProxyUser, const QString &ProxyPwd)
{
    // Arming is separate from using a proxy: a direct connection also needs this call, with
    // IsProxy false.
    m_proxyArmed = true;
    m_useProxy = IsProxy;
    if (IsProxy) {
        m_proxyName = ProxyName;
        m_proxyPort = ProxyPort;
        m_proxyUser = ProxyUser;
        m_proxyPassword = ProxyPwd;
    }
    // The log line carries the proxy's name and port but neither its user nor its password.
    log(QStringLiteral("CKL:InitProxy() was called:- IsProxy = ") + yesNo(IsProxy) +
        QStringLiteral(", ProxyName = ") + escaped(ProxyName) + QStringLiteral(" , ProxyPort = ") + escaped(ProxyPort));
    return true;
}

QString CCKL::GetLastError()
{
    // A successful send does not clear the number and text, so the result describes the last
    // failure and says nothing about whether the latest send worked.
    const QString result = m_errorNumber + QStringLiteral(" - ") + m_errorText;
    log(QStringLiteral("CKL:GetLastError ()  was called. Return value was :'") + escaped(result));
    return result;
}

bool CCKL::SendSMSMessage(const QString &RecipientsList, qint16 TotalRecips, const QString &Sender,
                          qint16 NumOfConcats, qint16 MsgType, const QString &MessageData,
                          qint32 timeDelay, qint16 IsUnicode, const QString &CountryCode,
                          const QString &NetworkCode, const QString & /*UDH*/,
                          const QString &PicMsgText)
{
    // The message data runs to thousands of characters: its line is made only to be written.
    if (m_logger.isOn())
        log(QStringLiteral("CKL:SendSMSMessage() was called; Parameters were : [RecipientsList] = ") +
            escaped(RecipientsList) + QStringLiteral(" , [TotalRecips] = ") + QString::number(TotalRecips) +
            QStringLiteral(" , [Sender] = ") + escaped(Sender) + QStringLiteral(" , [NumOfConcats] = ") +
            QString::number(NumOfConcats) + QStringLiteral(" , [MsgType] = ") + QString::number(MsgType) +
            QStringLiteral(" , [MessageData] = ") + escaped(MessageData) + QStringLiteral(" , [timeDelay] = ") +
            QString::number(timeDelay) + QStringLiteral(" , [IsUnicode] = ") + QString::number(IsUnicode) +
            QStringLiteral(";"));
    // Cleared before the first check, so a send that stops early does not leave the ids of the
    // message before it.
    m_messageIds.clear();
    if (!m_proxyArmed) {
        recordFailure({PluginErrors::ProxyNotSet,
                       QStringLiteral("The proxy settings were not given before this message"),
                       QStringLiteral("CKL:SendSMSMessage() can not continue:- PROXY IS NOT SET -- returning")});
        return false;
    }
    QString password;
    // The guard is declared after the password, so it is destroyed first, while the string still
    // exists, on every return below.
    const SecretMemory::Guard wipe({&password});
    // The order matters: readAccount supplies the stored password and the install folder,
    // openPassword and createGateway use them, and configureGatewayProxy works on the gateway just
    // created. The first failure stops the chain with its error already recorded.
    if (!readAccount() || !openPassword(&password) || !createGateway() || !configureGatewayProxy())
        return false;
    // Sets properties on the gateway object, so it has to follow createGateway. The test below
    // asks whether there is a result, not whether it is empty: a text message without characters
    // still goes on to submit.
    const MessageDataResult data = prepareMessage(MsgType, MessageData, CountryCode, NetworkCode, PicMsgText);
    if (!data)
        return false;
    setSendOptions(Sender, IsUnicode, timeDelay);
    return submit(RecipientsList, MessageData, *data, password);
}

void CCKL::log(const QString &line)
{
    m_logger.WriteLine(line, 0);
}

void CCKL::recordFailure(const PluginFailure &failure)
{
    m_errorNumber = QString::number(failure.number);
    m_errorText = failure.description;
    if (!failure.logLine.isEmpty())
        log(failure.logLine);
}

void CCKL::recordGatewayFailure()
{
    recordFailure({m_gateway.lastErrorNumber(), m_gateway.lastErrorText(), {}});
}

// Without an install entry the folder and configuration path keep their earlier values, and it is
// left to readAccount to fail on a file that cannot be loaded.
void CCKL::readInstallPath()
{
    if (m_installation.entryFound) {
        m_installDir = m_installation.path;
        m_configPath = InstallFile(m_installDir, kFileName);
        log(QStringLiteral("CKL:SndSMSMessage->Config File Name Taken : ") + escaped(m_configPath));
    }
    log(QStringLiteral("CKL:SndSMSMessage->Config Path taken, registry closed"));
}

// Runs for every send with a new parser, so a changed configuration file takes effect at the next
// message. The install path, in contrast, is looked up once, by the constructor.
bool CCKL::readAccount()
{
    readInstallPath();
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    if (!parser.Init()) {
        recordFailure({PluginErrors::ConfigReader,
                       QStringLiteral("The configuration reader could not be started"),
                       QStringLiteral("CKL:SndSMSMessage->Can not load msxml.dll")});
        return false;
    }
    if (!parser.Load(m_configPath) || parser.isUnreadable()) {
        recordFailure({PluginErrors::ConfigLoad,
                       QStringLiteral("The configuration file %1 cannot be read: %2")
                           .arg(m_configPath, parser.errorString()),
                       QStringLiteral("CKL:SndSMSMessage->Can not Load Config.xml File")});
        return false;
    }
    XmlConfigParser::TagList pairs;
    if (!parser.storedChildren(kPluginCode, pairs)) {
        recordFailure({PluginErrors::NoAccount,
                       QStringLiteral("No Clickatell account is configured in %1").arg(m_configPath),
                       QStringLiteral("CKL:SndSMSMessage->Can not find the CKL Configurations Settings")});
        return false;
    }
    // The fields are not reset first, so a user name or API id missing from the file keeps the
    // value of an earlier send.
    for (const auto &[name, text] : pairs)
        takeAccountValue(name, text);
    takeStoredPassword(parser);
    return true;
}

// The values come as stored: the password stays protected here, and is opened only for
// the send that needs it (openPassword).
void CCKL::takeAccountValue(const QString &name, const QString &text)
{
    if (name == kUserName) {
        m_accountUser = text;
        log(QStringLiteral("CKL:SndSMSMessage->Taking CKL UserName : ") + escaped(text));
    } else if (name == kPassword) {
        // This branch keeps the password out of the log and its tag from being reported as
        // invalid; takeStoredPassword reads the value.
        log(QStringLiteral("CKL:SndSMSMessage->Taking CKL Password : "));
    } else if (name == kApiId) {
        m_accountApiId = text;
        log(QStringLiteral("CKL:SndSMSMessage->Taking CKL APIID : ") + escaped(text));
    } else {
        log(QStringLiteral("CKL:SndSMSMessage->Invalid CKL Tag: ") + escaped(name));
    }
}

// The text of the first Password child of the account, as stored; an account without one
// keeps what an earlier call read.
void CCKL::takeStoredPassword(XmlConfigParser &parser)
{
    parser.storedValue(kPluginCode, kPassword, &m_storedPassword);
}

bool CCKL::openPassword(QString *password)
{
    // The opened password goes to the caller's string rather than a member; m_storedPassword keeps
    // the protected form for the next send.
    if (DataProtection::unprotect(m_storedPassword, password))
        return true;
    recordFailure({PluginErrors::PasswordUnreadable, kPasswordUnreadable,
                   QStringLiteral("CKL:SndSMSMessage->") + kPasswordUnreadable});
    return false;
}

bool CCKL::createGateway()
{
    log(QStringLiteral("CKL:  Starting Initialization of  Clickatell GPD  "));
    QString reason;
    const HResult status = m_gateway.create(m_installDir, &reason);
    if (!ObjectStatus::failed(status)) {
        log(QStringLiteral("CKL:Clickatell GPD Initialization Successful using ProgID '%1'").arg(SmsComponent::progId()));
        return true;
    }
    QString description = describeStatus(status);
    if (!reason.isEmpty())
        description += QStringLiteral(" (") + reason + QLatin1Char(')');
    log(QStringLiteral("CKL:Error initializing Clickatell GPD using ProgID '%1'").arg(SmsComponent::progId()) +
        escaped(description));
    // The status itself becomes the error number, unlike the PluginErrors values used elsewhere.
    // The log line is empty because the description was written just above.
    recordFailure({status, description + QStringLiteral("(CKL: Error Loading DLL)"), {}});
    log(QStringLiteral("CKL:Initialization of  Clickatell failed."));
    // Disarmed, so the next send is refused until InitProxy is called again.
    m_proxyArmed = false;
    return false;
}

bool CCKL::configureGatewayProxy()
{
    const SmsComponent::ProxyMode mode = m_useProxy ? SmsComponent::ProxyMode::HttpProxy : SmsComponent::ProxyMode::Direct;
    const QString result = m_gateway.configureProxy(mode, m_proxyName, m_proxyPort);
    if (!SmsComponent::succeeded(result)) {
        log(QStringLiteral("CKL:ConfiguringProxy failed  -- Error = ") + escaped(result));
        recordGatewayFailure();
        m_proxyArmed = false;
        return false;
    }
    log(QStringLiteral("CKL:ConfiguringProxy was successful"));
    return true;
}

// Picks the gateway type for the caller's message type and returns the data to submit, or nothing
// when a failure has been recorded. Texts pass through unchanged, while logos and pictures are
// built by SmsPayload.
CCKL::MessageDataResult CCKL::prepareMessage(qint16 msgType, const QString &bits, const QString &country,
                                             const QString &network, const QString &pictureText)
{
    switch (msgType) {
    case PlainText:
        setGatewayType(kGatewayText, QStringLiteral("CKL:GPD-MsgType was set as "));
        return bits;
    case FlashText:
        setGatewayType(kGatewayFlashText, kFlashTextLine);
        return bits;
    case OperatorLogo:
    case OperatorLogoMain:
        return prepareLogo(bits, country, network);
    case FlashPicture:
        setGatewayType(kGatewayFlashText, kFlashTextLine);
        return preparePicture(bits, pictureText);
    case PictureMessage:
    case PictureMessageMain:
        return preparePicture(bits, pictureText);
    default:
        m_proxyArmed = false;
        recordFailure({PluginErrors::UnknownMessageType,
                       QStringLiteral("The message type %1 is not known").arg(msgType), QString()});
        return std::nullopt;
    }
}

// The gateway type is set after the payload has been built, so bad logo data leaves the gateway's
// properties as they were. Unlike an unknown type, it also leaves the object armed, and a
// corrected call can follow without InitProxy.
CCKL::MessageDataResult CCKL::prepareLogo(const QString &bits, const QString &country, const QString &network)
{
    const SmsPayload::Result logo = SmsPayload::logo(bits, country, network);
    if (logo.failure) {
        recordFailure(*logo.failure);
        return std::nullopt;
    }
    setGatewayType(kGatewayLogo, QStringLiteral("CKL:GPD-MsgType was set as SMS_TYPE_NOKIA_OLOGO"));
    return logo.data;
}

CCKL::MessageDataResult CCKL::preparePicture(const QString &bits, const QString &pictureText)
{
    const SmsPayload::Result picture = SmsPayload::picture(bits, pictureText);
    if (picture.failure) {
        recordFailure(*picture.failure);
        return std::nullopt;
    }
    m_gateway.object().setProperty(QStringLiteral("SmsMsgType"), kGatewayPicture);
    m_gateway.object().setProperty(QStringLiteral("SmsPicOption"), kPictureOption);
    log(QStringLiteral("CKL:GPD-MsgType was set as SMS_TYPE_NOKIA_PICMSG"));
    return picture.data;
}

void CCKL::setGatewayType(qint32 type, const QString &logLine)
{
    m_gateway.object().setProperty(QStringLiteral("SmsMsgType"), type);
    log(logLine);
}

// The call made by submit carries the account, recipients and data but none of these options, so
// they have to be on the gateway object before it.
void CCKL::setSendOptions(const QString &sender, qint16 isUnicode, qint32 timeDelay)
{
    m_gateway.object().setProperty(QStringLiteral("SmsFROM"), sender);
    log(QStringLiteral("CKL:GPD-SmsFROM was set as ") + escaped(sender));
    // Any value but 0 asks for Unicode; with -1 the property is true while the log shows -1.
    m_gateway.object().setProperty(QStringLiteral("SmsUNICODE"), isUnicode != 0);
    log(QStringLiteral("CKL:GPD-SmsUNICODE was set as ") + QString::number(isUnicode));
    m_gateway.object().setProperty(QStringLiteral("SmsDELIVERY_TIME"), timeDelay);
    log(QStringLiteral("CKL:GPD-SmsDELIVERY_TIME was set as ") + QString::number(timeDelay));
}

bool CCKL::submit(const QString &recipients, const QString &bits, const QString &data, const QString &password)
{
    log(QStringLiteral("CKL:GPD-SendSimpleSMS() was called , using GetBuffer(0) for All CString parameter "));
    log(QStringLiteral("CKL:GPD: Message Binary: ") + escaped(bits) + QStringLiteral(" \nThe Original Sent String: ") + escaped(data));
    const QString result = callGateway(QStringLiteral("SendSimpleSMS"),
                                       {m_accountApiId, m_accountUser, password, recipients, data});
    // Fetched before the result is judged, so ids the gateway reports are kept for a failed send
    // too.
    m_messageIds = m_gateway.messageIds();
    if (beginsWith(result, "ID")) {
        log(QStringLiteral("CKL:Result = ID* - Message was sent successfully"));
        // A success uses up the InitProxy call; a failed submit leaves the object armed.
        m_proxyArmed = false;
        return true;
    }
    recordGatewayFailure();
    log(QStringLiteral("CKL:RESULT = ") + escaped(result.left(2)) + QStringLiteral("SendSimpleSMS failed -- Error = ") +
        escaped(result) + QStringLiteral("GPD Reported - Error NO = ") + m_errorNumber +
        QStringLiteral(" Description = ") + escaped(m_errorText));
    return false;
}

// A call that fails returns the status description in place of a result, so submit treats it like
// an error reply from the gateway: any text not starting with ID is a failure.
QString CCKL::callGateway(const QString &member, const QVariantList &args)
{
    QVariant result;
    const HResult status = m_gateway.object().call(member, args, &result);
    if (ObjectStatus::failed(status))
        return describeStatus(status);
    return result.toString();
}
