/*
 * Turns the command line's message options into a PluginMessage and optional proxy settings.
 * SendOptions::read settles where the recipients come from, then readContent chooses between plain
 * text and an image, and readImage loads the file and, for a logo, finds its network. Each reader
 * returns an empty string on success and otherwise the reason, and the first reason ends the
 * reading. The message may be partly filled by then, so a caller must not use it after an error.
 */
#include "cli/SendOptions.h"

#include "bitmap/BitString.h"
#include "cli/CommandModule.h"
#include "cli/LibraryMessages.h"
#include "messaging/RecipientCheck.h"

SendOptions::SendOptions()
    : m_to(QStringLiteral("to"), QStringLiteral("Recipients: mobile numbers in international form, separated by commas."),
           QStringLiteral("NUMBERS"))
    , m_sender(QStringLiteral("sender"), QStringLiteral("Sender name or number."), QStringLiteral("NAME"))
    , m_text(QStringLiteral("text"), QStringLiteral("The message text, or the text of a picture message."),
             QStringLiteral("TEXT"))
    , m_logo(QStringLiteral("logo"), QStringLiteral("Send this logo file (any logo format) as an operator logo."),
             QStringLiteral("FILE"))
    , m_picture(QStringLiteral("picture"), QStringLiteral("Send this picture file (any logo format) as a picture message."),
                QStringLiteral("FILE"))
    , m_proxy(QStringLiteral("proxy"), QStringLiteral("Send through the HTTP proxy at host:port instead of Config.xml's."),
              QStringLiteral("HOST:PORT"))
{
}

void SendOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({m_to, m_sender, m_text, m_logo, m_picture, m_proxy});
    m_network.addTo(parser);
}

QString SendOptions::read(const QCommandLineParser &parser, PluginMessage &message, bool recipientsElsewhere) const
{
    if (recipientsElsewhere && parser.isSet(m_to))
        return QStringLiteral("give --to or --to-file, not both");
    if (recipientsElsewhere)
        return readContent(parser, message);
    if (!parser.isSet(m_to))
        return QStringLiteral("--to is required");
    // The numbers are checked and cleaned as the sending dialogs do it, before anything
    // is sent.
    QString recipients;
    if (!RecipientCheck::clean(parser.value(m_to), recipients))
        return QStringLiteral("--to takes mobile numbers in international form, digits only and separated by "
                              "commas, not \"%1\"")
            .arg(parser.value(m_to));
    message.setRecipients(recipients);
    return readContent(parser, message);
}

QString SendOptions::readContent(const QCommandLineParser &parser, PluginMessage &message) const
{
    message.sender = parser.value(m_sender);
    // The images are tested before the text because --text may accompany --picture, where it is
    // the picture's text and not a message of its own.
    if (parser.isSet(m_logo) || parser.isSet(m_picture))
        return readImage(parser, message);
    if (!parser.isSet(m_text))
        return QStringLiteral("give --text, --logo or --picture");
    message.msgType = PluginMessage::kText;
    message.data = parser.value(m_text);
    return QString();
}

QString SendOptions::readImage(const QCommandLineParser &parser, PluginMessage &message) const
{
    const bool logo = parser.isSet(m_logo);
    if (logo && parser.isSet(m_picture))
        return QStringLiteral("give --logo or --picture, not both");
    if (logo && parser.isSet(m_text))
        return QStringLiteral("an operator logo carries no text; --text goes with --picture");
    const QString path = parser.value(logo ? m_logo : m_picture);
    // The reader and its image libraries are the conversion module's: a text send loads none.
    const CommandModule::Found reader = CommandModule::find(CommandModule::Module::Conversion, CommandModule::kLogoReader);
    if (!reader.function)
        return QStringLiteral("%1: %2").arg(path, reader.problem);
    LibraryMessages messages;
    // The module hands out an untyped function, so this cast must match the signature of the
    // function found under kLogoReader.
    const FormatResult read = reinterpret_cast<CommandModule::LogoReader>(reader.function)(path);
    messages.stop();
    if (!read.ok())
        return messages.appendedTo(QStringLiteral("%1: %2").arg(path, read.message()));
    const LogoRead &file = read.value();
    const ImageKind kind = logo ? ImageKind::Logo : ImageKind::Picture;
    // Any logo format is accepted, so the kind is known only after reading; a picture given to
    // --logo is refused here rather than sent as the wrong message type.
    if (file.kind() != kind)
        return QStringLiteral("%1 holds %2").arg(path, kind == ImageKind::Logo ? QStringLiteral("a picture, not a logo")
                                                                             : QStringLiteral("a logo, not a picture"));
    message.data = BitString::fromGrid(file.grid);
    message.msgType = logo ? PluginMessage::kLogo : PluginMessage::kPicture;
    if (!logo) {
        // Empty when --text was not given, as a picture may go without text.
        message.pictureText = parser.value(m_text);
        return QString();
    }
    std::optional<NetworkCode> network;
    // The options come first and the file's network is only a fallback. A file holding 000 00 is
    // therefore refused only when no network was given: with --country and --network its own code
    // is not looked at.
    if (const QString error = m_network.read(parser, network); !error.isEmpty())
        return error;
    if (!network && file.network) {
        if (file.network->isUnset())
            return QStringLiteral("%1 holds no network (000 00): say which network the logo is for with --country MCC "
                                  "--network MNC")
                .arg(path);
        network = file.network;
    }
    // Without a code the values stay absent, so that the plug-in names what is missing.
    if (network) {
        // Applied to the network from either source, so a code read from the file meets the same
        // rule as a typed one.
        if (const QString refusal = network->logoRefusal(); !refusal.isEmpty())
            return refusal;
        message.countryCode = network->mcc;
        message.networkCode = network->mnc;
    }
    return QString();
}

QString SendOptions::readProxy(const QCommandLineParser &parser, std::optional<ProxySettings> &proxy) const
{
    if (!parser.isSet(m_proxy))
        return QString();
    const QString value = parser.value(m_proxy);
    // The last colon separates the port, so a host may contain colons: "[::1]:8080" splits at
    // index 5 into "[::1]" and "8080". No colon gives -1 and ":8080" gives 0, both refused as
    // lacking a host; "host:" has its colon at the last index, 4, and lacks a port.
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == value.size() - 1)
        return QStringLiteral("--proxy needs host:port, not \"%1\"").arg(value);
    ProxySettings settings;
    settings.useProxy = true;
    settings.host = value.left(colon);
    settings.port = value.mid(colon + 1);
    // The option has no place for credentials, so both are left null.
    settings.user = QString();
    settings.password = QString();
    // Assigned only here, so an empty optional after a successful read means that --proxy was not
    // given.
    proxy = settings;
    return QString();
}
