#include "shared/DefaultInstallation.h"

#include "shared/AppRegistryKey.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kPluginCode = QStringLiteral("CKL");

QDomElement appendElement(QDomElement parent, const QString &name)
{
    QDomDocument document = parent.ownerDocument();
    QDomElement element = document.createElement(name);
    parent.appendChild(element);
    return element;
}

} // namespace

DefaultInstallation::DefaultInstallation(const QString &installDir) : m_installDir(installDir) {}

bool DefaultInstallation::createFiles()
{
    const QString dataDir = InstallFile(m_installDir, QStringLiteral("Data"));
    if (!QDir().mkpath(dataDir)) {
        m_error = QStringLiteral("cannot create the folder %1").arg(dataDir);
        return false;
    }
    const QString config = InstallFile(m_installDir, QStringLiteral("Config.xml"));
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
    // or a store may have written the file just before. A file with anything in it is the
    // user's and stays as it is (the cycle ends unwritten); an empty one holds nothing to lose.
    const QFileInfo file(path);
    if (file.exists() && file.size() > 0)
        return true;
    parser.EnsureProxySection();
    parser.EnsurePluginTag(kPluginCode);
    QDomElement root = parser.document().documentElement();
    QDomElement entry = appendElement(appendElement(root, QStringLiteral("pluginlist")), QStringLiteral("plugin"));
    entry.setAttribute(QStringLiteral("code"), kPluginCode);
    entry.appendChild(root.ownerDocument().createTextNode(QStringLiteral("Clickatell")));
    appendElement(root, QStringLiteral("user")).setAttribute(QStringLiteral("name"), QStringLiteral("Vantiro"));
    if (!parser.Close()) {
        m_error = parser.errorString();
        return false;
    }
    return true;
}

bool DefaultInstallation::registerPath()
{
    AppRegistryKey key;
    const RegistryKey *section = nullptr;
    if (key.OpenFamilyKey() && key.OpenProductKey(QString::fromUtf16(kProductName), QString::fromUtf16(kProductVersion)))
        section = key.OpenSection(QStringLiteral("Application"));
    const bool stored = section && section->setString(QStringLiteral("Path"), m_installDir) == RegistryKey::Status::Ok;
    key.CloseSection();
    if (!stored)
        m_error = QStringLiteral("cannot store the installation path in the registry");
    return stored;
}
