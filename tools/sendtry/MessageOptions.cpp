/*
 * Declares the options of a trial message and turns their parsed values into a TrialMessage. The
 * caller adds options() to its parser, parses, and then calls read(), which checks the recipients
 * and the proxy before choosing between an image and a text. The first problem found stops the
 * reading with a reason, and the message may by then be partly filled, so it is usable only after
 * true.
 */
#include "tools/sendtry/MessageOptions.h"

#include "bitmap/BitString.h"
#include "editor/model/LogoFile.h"
#include "bitmap/PixelGrid.h"

#include <QCommandLineParser>

namespace {

constexpr qint16 kText = 40;
constexpr qint16 kPicture = 45;
constexpr qint16 kLogo = 50;

} // namespace

MessageOptions::MessageOptions()
    : m_to(QStringLiteral("to"), QStringLiteral("Recipients: mobile numbers in international form, separated by commas."),
           QStringLiteral("numbers"))
    , m_sender(QStringLiteral("sender"), QStringLiteral("Sender name or number."), QStringLiteral("name"))
    , m_text(QStringLiteral("text"), QStringLiteral("The message text, or the text of a picture message."),
             QStringLiteral("text"))
    , m_logo(QStringLiteral("logo"), QStringLiteral("Send this logo file (.vtl) as an operator logo."),
             QStringLiteral("file"))
    , m_picture(QStringLiteral("picture"), QStringLiteral("Send this picture file (.vtp) as a picture message."),
                QStringLiteral("file"))
    , m_country(QStringLiteral("country"), QStringLiteral("Country code of the logo's network (3 digits)."),
                QStringLiteral("code"))
    , m_network(QStringLiteral("network"), QStringLiteral("Network code of the logo's network (2 digits)."),
                QStringLiteral("code"))
    , m_proxy(QStringLiteral("proxy"), QStringLiteral("Send through the HTTP proxy at host:port."),
              QStringLiteral("host:port"))
{
}

QList<QCommandLineOption> MessageOptions::options() const
{
    // The parser gets copies; read() can still look values up through the members because the
    // parser matches options by name.
    return {m_to, m_sender, m_text, m_logo, m_picture, m_country, m_network, m_proxy};
}

bool MessageOptions::read(const QCommandLineParser &parser, TrialMessage *message, QString *error) const
{
    message->recipients = parser.value(m_to);
    message->sender = parser.value(m_sender);
    // An option left out has an empty value, so a missing --to and an empty one are caught alike.
    if (message->recipients.isEmpty()) {
        *error = QStringLiteral("--to is required");
        return false;
    }
    if (parser.isSet(m_proxy) && !readProxy(parser.value(m_proxy), message, error))
        return false;
    // Images come before the text test because --text may accompany --picture as its caption.
    if (parser.isSet(m_logo) || parser.isSet(m_picture))
        return readImage(parser, message, error);
    // Tests presence, not content: --text "" is accepted as an empty text.
    if (!parser.isSet(m_text)) {
        *error = QStringLiteral("give --text, --logo or --picture");
        return false;
    }
    message->msgType = kText;
    message->data = parser.value(m_text);
    return true;
}

bool MessageOptions::readImage(const QCommandLineParser &parser, TrialMessage *message, QString *error) const
{
    const bool logo = parser.isSet(m_logo);
    if (logo && parser.isSet(m_picture)) {
        *error = QStringLiteral("give --logo or --picture, not both");
        return false;
    }
    // The grid is made for the kind of image wanted before the file is loaded into it.
    PixelGrid grid(logo ? ImageKind::Logo : ImageKind::Picture);
    const QString path = parser.value(logo ? m_logo : m_picture);
    const LogoFile::LoadResult loaded = LogoFile::load(path, grid);
    // The status text stands in when the loader gives no error of its own.
    if (!loaded.loaded()) {
        *error = QStringLiteral("%1: %2").arg(path, loaded.error.isEmpty() ? loaded.statusText : loaded.error);
        return false;
    }
    message->data = BitString::fromGrid(grid);
    message->msgType = logo ? kLogo : kPicture;
    if (logo) {
        // An option left out stays absent, so that the plug-in names what is missing.
        message->country = parser.isSet(m_country) ? parser.value(m_country) : QString();
        message->network = parser.isSet(m_network) ? parser.value(m_network) : QString();
    } else {
        // Empty when --text was left out, so a picture needs no text.
        message->pictureText = parser.value(m_text);
    }
    return true;
}

bool MessageOptions::readProxy(const QString &value, TrialMessage *message, QString *error) const
{
    // For "host:8080" the colon is at 4, giving "host" and "8080". No colon gives -1 and ":8080"
    // gives 0, both refused as lacking a host; "host:" has its colon last and is refused as
    // lacking a port.
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == value.size() - 1) {
        *error = QStringLiteral("--proxy needs host:port, not \"%1\"").arg(value);
        return false;
    }
    message->proxyHost = value.left(colon);
    message->proxyPort = value.mid(colon + 1);
    return true;
}
