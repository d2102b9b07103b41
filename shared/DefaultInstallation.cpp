#include "shared/DefaultInstallation.h"

#include "platform/files/FileModes.h"
#include "shared/AppRegistryKey.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ConfigNames;

QDomElement appendElement(QDomElement parent, const QString &name)
{
    QDomDocument document = parent.ownerDocument();
    QDomElement element = document.createElement(name);
    parent.appendChild(element);
    return element;
}

// A home directory, as a canonical path, with the owner of the folder.
struct Home
{
    QString path;
    uid_t owner;
};

// The current user's home and those of the login accounts (root and ordinary users).
QList<Home> knownHomes()
{
    QStringList paths{QDir::homePath()};
    ::setpwent();
    while (const passwd *account = ::getpwent()) {
        if (account->pw_uid == 0 || (account->pw_uid >= 1000 && account->pw_uid < 65534))
            paths << QFile::decodeName(account->pw_dir);
    }
    ::endpwent();
    QList<Home> homes;
    for (const QString &path : paths) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        struct stat info {};
        if (canonical.isEmpty() || canonical == QLatin1String("/")
            || ::stat(QFile::encodeName(canonical).constData(), &info) != 0)
            continue;
        homes.append({canonical, info.st_uid});
    }
    return homes;
}

// The innermost home directory that holds dir, if any.
std::optional<Home> homeHolding(const QString &dir)
{
    const QFileInfo info(dir);
    const QString path = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    std::optional<Home> found;
    for (const Home &home : knownHomes()) {
        const bool inside = path == home.path || path.startsWith(home.path + QLatin1Char('/'));
        if (inside && (!found || home.path.size() > found->path.size()))
            found = home;
    }
    return found;
}

} // namespace

DefaultInstallation::DefaultInstallation(const QString &installDir) : m_installDir(installDir) {}

bool DefaultInstallation::createFiles()
{
    const QString dataDir = InstallFile(m_installDir, QStringLiteral("Data"));
    if (!FileModes::makeFolders(dataDir, FileModes::kSharedFolder)) {
        m_error = QStringLiteral("cannot create the folder %1").arg(dataDir);
        return false;
    }
    const QString config = InstallFile(m_installDir, kFileName);
    const QFileInfo existing(config);
    if ((existing.exists() || existing.isSymLink()) && !existing.isFile()) {
        m_error = QStringLiteral("%1 is in the way of the configuration file").arg(config);
        return false;
    }
    return writeDefaultConfig(config);
}

bool DefaultInstallation::writeDefaultConfig(const QString &path)
{
    XmlConfigParser parser(XmlConfigParser::Variant::MainProgram);
    parser.Init();
    if (!parser.Load(path)) {
        m_error = parser.errorString();
        return false;
    }
    // Decided under the configuration lock, which the cycle holds from Load: another setup
    // or a store may have written the file just before. A file with anything in it, readable
    // or not, is the user's and stays as it is (the cycle ends unwritten). A missing or empty
    // file, or a root with nothing in it (what a first cycle that added nothing writes),
    // holds nothing to lose.
    if (parser.isUnreadable() || parser.document().documentElement().hasChildNodes())
        return true;
    // The installation's own file, not a user's copy of it: an installation this user may
    // not write is not this user's to set up.
    if (parser.filePath() != path) {
        m_error = QStringLiteral("%1 cannot be written by this user").arg(path);
        return false;
    }
    parser.EnsureProxySection();
    parser.EnsurePluginTag(kPluginCode);
    QDomElement root = parser.document().documentElement();
    QDomElement list = appendElement(root, kPluginList);
    for (const auto &[code, name] : {std::pair{kPluginCode, kClickatellName}, std::pair{kKannelCode, kKannelName}}) {
        QDomElement entry = appendElement(list, kPluginEntry);
        entry.setAttribute(kPluginCodeAttribute, code);
        entry.appendChild(root.ownerDocument().createTextNode(name));
    }
    appendElement(root, kUser).setAttribute(kUserNameAttribute, kDefaultSender);
    if (!parser.Close()) {
        m_error = parser.errorString();
        return false;
    }
    // Every user of the installation reads it; only its owner writes it.
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
        m_error = QStringLiteral("cannot set the mode of %1").arg(path);
        return false;
    }
    return true;
}

bool DefaultInstallation::registerPath()
{
    const std::optional<Home> home = homeHolding(m_installDir);
    if (home && home->owner != ::geteuid()) {
        m_error = QStringLiteral("%1 is in the home directory %2 of another user, whose own registry it belongs in; "
                                 "run vantiro_setup --install-dir %1 as that user to register it")
                      .arg(m_installDir, home->path);
        return false;
    }
    const RegistryKey::Store store = home ? RegistryKey::Store::PerUser : RegistryKey::Store::Preferred;
    AppRegistryKey key;
    const RegistryKey *section = nullptr;
    if (key.OpenFamilyKey() && key.OpenProductKey(QString::fromUtf16(kProductName), QString::fromUtf16(kProductVersion)))
        section = key.OpenSection(QString::fromUtf16(kInstallSection));
    const bool stored =
        section && section->setString(QString::fromUtf16(kInstallPathValue), m_installDir, store) == RegistryKey::Status::Ok;
    key.CloseSection();
    if (!stored)
        m_error = QStringLiteral("cannot store the installation path in the registry");
    return stored;
}

bool DefaultInstallation::unregisterPath()
{
    AppRegistryKey key;
    const RegistryKey *section = nullptr;
    if (key.OpenFamilyKey() && key.OpenProductKey(QString::fromUtf16(kProductName), QString::fromUtf16(kProductVersion)))
        section = key.OpenSection(QStringLiteral("Application"));
    const RegistryKey::Status status =
        section ? section->removeValue(QStringLiteral("Path"), m_installDir) : RegistryKey::Status::NotFound;
    key.CloseSection();
    if (status == RegistryKey::Status::WriteFailed) {
        m_error = QStringLiteral("cannot withdraw the installation path from the registry");
        return false;
    }
    return true;
}
