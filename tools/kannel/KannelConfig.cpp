/*
 * Turns a setup into Kannel's configuration text, group by group. A small writer collects the
 * lines and remembers whether a string value could not be quoted, so the group code needs no check
 * after each line. The verdict comes at the end: either the whole text is returned or none of it.
 * Ports are written as they stand, so they must be chosen beforehand.
 */
#include "tools/kannel/KannelConfig.h"

namespace {

// A quote would end the value early, a backslash could alter the character after it, and a line
// break would let the rest of the value be read as another setting.
bool writable(const QString &value)
{
    for (QChar c : value)
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

class Writer
{
public:
    // A blank line separates the groups; the first has none before it.
    void group(const char *name) { m_text += QByteArray(m_text.isEmpty() ? "" : "\n") + "group = " + name + '\n'; }
    void number(const char *key, int value) { m_text += QByteArray(key) + " = " + QByteArray::number(value) + '\n'; }
    void string(const char *key, const QString &value)
    {
        // The line is still appended, but a non-empty m_bad makes the caller discard all the text.
        // The last offender wins: if both admin-password and send-url are unwritable, the error
        // names send-url.
        if (!writable(value))
            m_bad = QString::fromLatin1(key);
        m_text += QByteArray(key) + " = \"" + value.toUtf8() + "\"\n";
    }
    QByteArray text() const { return m_text; }
    QString bad() const { return m_bad; }

private:
    QByteArray m_text;
    QString m_bad;
};

} // namespace

QByteArray KannelConfig::text(const KannelSetup &setup, QString *error)
{
    Writer w;
    w.group("core");
    w.number("admin-port", setup.adminPort);
    w.string("admin-password", setup.adminPassword);
    w.string("admin-interface", QStringLiteral("127.0.0.1"));
    w.string("admin-allow-ip", QStringLiteral("127.0.0.1"));
    w.number("smsbox-port", setup.smsboxPort);
    w.string("smsbox-interface", QStringLiteral("127.0.0.1"));
    w.string("box-allow-ip", QStringLiteral("127.0.0.1"));
    // The name must stay bearerbox.log, and smsbox.log below, because KannelBoxes finds the logs
    // by box name in this folder.
    w.string("log-file", setup.folder + QStringLiteral("/bearerbox.log"));
    w.number("log-level", 1);
    w.string("access-log", setup.folder + QStringLiteral("/access.log"));

    w.group("smsc");
    w.string("smsc", QStringLiteral("http"));
    // This id ties the file together: each user's default-smsc below names it, so messages sent by
    // those users go to this connection.
    w.string("smsc-id", QStringLiteral("sink"));
    w.string("allowed-smsc-id", QStringLiteral("sink"));
    w.string("system-type", QStringLiteral("kannel"));
    w.string("send-url", setup.smscUrl);
    w.number("port", setup.smscPort);
    w.string("connect-allow-ip", QStringLiteral("127.0.0.1"));
    w.string("smsc-username", setup.smscUser);
    w.string("smsc-password", setup.smscPassword);

    w.group("smsbox");
    w.string("bearerbox-host", QStringLiteral("127.0.0.1"));
    // Must be the same port as smsbox-port in the core group, where bearerbox listens for the
    // smsbox.
    w.number("bearerbox-port", setup.smsboxPort);
    w.number("sendsms-port", setup.sendsmsPort);
    w.string("sendsms-interface", QStringLiteral("127.0.0.1"));
    w.string("log-file", setup.folder + QStringLiteral("/smsbox.log"));
    w.number("log-level", 1);

    // One group for each user; with an empty list the file has none.
    for (const auto &user : setup.sendsmsUsers) {
        w.group("sendsms-user");
        w.string("username", user.first);
        w.string("password", user.second);
        w.string("user-allow-ip", QStringLiteral("127.0.0.1"));
        w.string("default-smsc", QStringLiteral("sink"));
        w.number("max-messages", 10);
        w.string("concatenation", QStringLiteral("true"));
    }
    if (!w.bad().isEmpty()) {
        *error = QStringLiteral("The Kannel setting %1 holds a character the configuration cannot hold.").arg(w.bad());
        return QByteArray();
    }
    return w.text();
}
