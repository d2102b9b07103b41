/*
 * Turns a request target into a recorded message and an answer. The query is split and decoded,
 * the credentials and mode are checked, and an accepted message is stored and offered to the
 * handset assembler, which may yield a delivery. One mutex guards the settings, the lists and the
 * assembler, because the server thread handles requests while other threads change settings or
 * read results.
 */
#include "tools/kannel/SmscSinkState.h"

#include <QStringDecoder>

namespace {

QByteArray formDecode(QByteArray value)
{
    // Plus signs go first: in "a+b%2Bc" the result is "a b+c", whereas decoding first would turn
    // the escaped plus into a space as well.
    value.replace('+', ' ');
    return QByteArray::fromPercentEncoding(value);
}

} // namespace

SmscSinkState::SmscSinkState(QString user, QString password)
    : m_user(std::move(user)), m_password(std::move(password))
{
}

SmscMessage SmscSinkState::parseQuery(const QByteArray &target)
{
    SmscMessage message;
    const qsizetype question = target.indexOf('?');
    if (question < 0)
        return message;
    // Splitting comes before decoding, so an escaped separator stays in its value: "text=a%26b"
    // gives one field holding "a&b".
    for (const QByteArray &pair : target.mid(question + 1).split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        message.fields.append({formDecode(pair.left(equals)),
                               equals < 0 ? QByteArray() : formDecode(pair.mid(equals + 1))});
    }
    return message;
}

QString SmscSinkState::textOf(const SmscMessage &message)
{
    if (message.coding() == 2) {
        QStringDecoder utf16(QStringDecoder::Utf16BE);
        return utf16(message.text());
    }
    if (message.field("charset").compare("UTF-8", Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(message.text());
    // Also reached when no charset was sent, since a null array does not equal "UTF-8".
    return QString::fromLatin1(message.text());
}

SmscSinkState::Answer SmscSinkState::handle(const QByteArray &target)
{
    const SmscMessage message = parseQuery(target);
    Answer answer;
    std::optional<GatewayDelivery> delivery;
    std::function<void(const SmscMessage &)> messageObserver;
    std::function<void(const GatewayDelivery &)> deliveryObserver;
    {
        std::lock_guard lock(m_mutex);
        // Set before the checks so that refusals are held back as well.
        answer.delayMs = m_delayMs;
        // Credentials come before the mode, so a wrong password gets 403 even while refusing.
        // Neither kind of refusal is recorded or observed.
        if (QString::fromUtf8(message.field("username")) != m_user
            || QString::fromUtf8(message.field("password")) != m_password) {
            answer.status = 403;
            answer.body = "Authorization failed";
            return answer;
        }
        if (m_refusing || message.to().isEmpty()) {
            answer.status = 400;
            answer.body = "Refused";
            return answer;
        }
        answer.body = "Sent.";
        if (m_reporting)
            answer.reportUrl = reportUrlOf(message, m_failing.contains(message.to()) ? 2 : 1);
        m_messages.append(message);
        delivery = deliveryOf(message);
        if (delivery)
            m_deliveries.append(*delivery);
        // Copied under the lock and called after it is released: the mutex is not recursive, so an
        // observer calling messages() would otherwise deadlock.
        messageObserver = m_messageObserver;
        deliveryObserver = m_deliveryObserver;
    }
    if (messageObserver)
        messageObserver(message);
    if (delivery && deliveryObserver)
        deliveryObserver(*delivery);
    return answer;
}

// Call with m_mutex held, as handle() does, because the assembler keeps parts between messages.
std::optional<GatewayDelivery> SmscSinkState::deliveryOf(const SmscMessage &message)
{
    GatewayDelivery base;
    base.user = m_user;
    base.from = message.from();
    base.recipients = {message.to()};
    // Only 8-bit data with a header is taken as binary; a text with a header still goes the text
    // way, as a part.
    if (!message.udh().isEmpty() && message.coding() == 1)
        return m_handsets.take(message.udh(), message.text(), base);
    return m_handsets.takeTextPart(message.udh(), textOf(message), base);
}

void SmscSinkState::setRefusing(bool refusing)
{
    std::lock_guard lock(m_mutex);
    m_refusing = refusing;
}

void SmscSinkState::setReporting(bool reporting, const QStringList &failing)
{
    std::lock_guard lock(m_mutex);
    m_reporting = reporting;
    m_failing = failing;
}

QByteArray SmscSinkState::reportUrlOf(const SmscMessage &message, int type)
{
    const QByteArray url = message.field("dlr-url");
    // The type is a bit in the mask: mask 3 asks for types 1 and 2, mask 1 gives 0 for type 2 and
    // so no report. A missing mask reads as 0.
    if (url.isEmpty() || (message.field("dlr-mask").toInt() & type) == 0)
        return QByteArray();
    return QByteArray(url).replace("%d", QByteArray::number(type));
}

void SmscSinkState::setReplyDelay(int milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_delayMs = milliseconds;
}

QList<SmscMessage> SmscSinkState::messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

QList<GatewayDelivery> SmscSinkState::deliveries() const
{
    std::lock_guard lock(m_mutex);
    return m_deliveries;
}

void SmscSinkState::setMessageObserver(std::function<void(const SmscMessage &)> observer)
{
    std::lock_guard lock(m_mutex);
    m_messageObserver = std::move(observer);
}

void SmscSinkState::setDeliveryObserver(std::function<void(const GatewayDelivery &)> observer)
{
    std::lock_guard lock(m_mutex);
    m_deliveryObserver = std::move(observer);
}
