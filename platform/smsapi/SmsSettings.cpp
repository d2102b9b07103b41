/*
 * Settles the gateway's address and time limit when load is called, trying the environment, the
 * ini file and a built-in default in that order, separately for each of the two. A malformed
 * address is not replaced while loading: it is kept, and addressAllowed refuses it, so that check
 * has to come before credentials go to a commandUrl.
 */
#include "platform/smsapi/SmsSettings.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>

#include <dlfcn.h>

namespace {

const char *const kPublicEndpoint = "https://api.clickatell.com";
constexpr int kMaxTimeoutMs = 10 * 60 * 1000;

// The settings file beside the library (or program) this code was linked into.
QString iniPathOfThisLibrary()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&iniPathOfThisLibrary), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/sms_comapi.ini");
}

// Where the library lives does not change while it is loaded; finding it (dladdr) walks the
// symbol tables of every loaded object, so it is done once.
QString iniPath()
{
    static const QString path = iniPathOfThisLibrary();
    return path;
}

// Gives 0 for text that is no number or lies outside 1 to 600000, and load takes 0 as the sign to
// try the next source.
int parseTimeout(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 && value <= kMaxTimeoutMs ? value : 0;
}

} // namespace

CSmsSettings CSmsSettings::load()
{
    CSmsSettings settings;
    const QString path = iniPath();
    QSettings ini(path, QSettings::IniFormat);
    const bool haveIni = !path.isEmpty() && QFileInfo(path).isFile();

    QString base = qEnvironmentVariable("SMS_COMAPI_BASE_URL").trimmed();
    // Trimming comes first, so a variable of blanks counts as unset.
    if (base.isEmpty() && haveIni)
        base = ini.value(QStringLiteral("BaseUrl")).toString().trimmed();
    settings.m_base = QUrl(base.isEmpty() ? QString::fromLatin1(kPublicEndpoint) : base, QUrl::StrictMode);

    int timeout = parseTimeout(qEnvironmentVariable("SMS_COMAPI_TIMEOUT_MS"));
    if (timeout == 0 && haveIni)
        timeout = parseTimeout(ini.value(QStringLiteral("TimeoutMs")).toString());
    settings.m_timeoutMs = timeout == 0 ? kDefaultTimeoutMs : timeout;
    return settings;
}

QUrl CSmsSettings::commandUrl(const QString &command) const
{
    QUrl url = m_base;
    QString path = url.path();
    // A base path of /gw/ would otherwise give /gw//http/auth; without its slash it gives
    // /gw/http/auth.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/http/") + command);
    return url;
}

bool CSmsSettings::addressAllowed(QString *reason) const
{
    const QString scheme = m_base.scheme();
    const QString host = m_base.host();
    // The name localhost is compared separately because QHostAddress parses numeric addresses and
    // is null, not loopback, for a name.
    const bool loopback = host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
    // An address with user info is refused even over https.
    if (m_base.isValid() && !host.isEmpty() && m_base.userInfo().isEmpty()
        && (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && loopback)))
        return true;
    *reason = QStringLiteral("The gateway address \"%1\" is refused: use https://, or http:// only to this computer")
                  .arg(m_base.toDisplayString(QUrl::RemoveUserInfo));
    return false;
}
