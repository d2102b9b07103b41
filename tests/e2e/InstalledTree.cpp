/*
 * Installs the build with cmake while the object is constructed, then offers paths into the new
 * tree and small reads and writes on its files. The constructor fixes the folder, and the other
 * methods build their paths from it, so they are of use only once the install has succeeded.
 */
#include "tests/e2e/InstalledTree.h"

#include "platform/registry/RegistryKey.h"
#include "shared/ConfigNames.h"
#include "shared/XmlConfigParser.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QProcess>

namespace {

constexpr int kInstallMs = 120000;

// A file that cannot be opened gives the same empty array as an empty file, so callers cannot tell
// the two apart.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

InstalledTree::InstalledTree()
    : m_dir(TestEnvironment::makeTempDir(QStringLiteral("installed")))
{
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(VANTIRO_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(VANTIRO_BUILD_DIR), QStringLiteral("--prefix"), m_dir});
    // A cmake that does not start or runs past the limit fails at the wait; a crash or a non-zero
    // exit code fails after it.
    m_installed = cmake.waitForFinished(kInstallMs) && cmake.exitStatus() == QProcess::NormalExit
                  && cmake.exitCode() == 0;
    m_output = cmake.readAll();
}

QString InstalledTree::program(const QString &name) const
{
    return m_dir + QStringLiteral("/bin/") + name;
}

QString InstalledTree::configPath() const
{
    return m_dir + QStringLiteral("/Config.xml");
}

QByteArray InstalledTree::configBytes() const
{
    return readAll(configPath());
}

bool InstalledTree::enableLog() const
{
    QFile log(m_dir + QStringLiteral("/Data/logger.vtr"));
    // Opening for writing also empties a log that already exists.
    return log.open(QIODevice::WriteOnly);
}

QByteArray InstalledTree::logBytes() const
{
    return readAll(m_dir + QStringLiteral("/Data/logger.vtr"));
}

bool InstalledTree::enableWizardLog() const
{
    const RegistryKey section =
        RegistryKey::createMachineKey(QStringLiteral("SOFTWARE\\Corvisk\\Tamsel\\Dunmere\\2.0\\Application"));
    QFile log(m_dir + QStringLiteral("/logger.dmr"));
    return section.setString(QStringLiteral("Path"), m_dir + QLatin1Char('/')) == RegistryKey::Status::Ok
           && log.open(QIODevice::WriteOnly);
}

QByteArray InstalledTree::wizardLogBytes() const
{
    return readAll(m_dir + QStringLiteral("/logger.dmr"));
}

bool InstalledTree::storeAccount(const QString &user, const QString &password, const QString &apiId) const
{
    using namespace ConfigNames;
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    // The chain stops at the first call that fails, and Close() is then not reached.
    return parser.Init() && parser.Load(configPath()) && parser.EnsurePluginTag(kPluginCode)
           && parser.SetPluginValue(kPluginCode, kUserName, user)
           && parser.SetPluginValue(kPluginCode, kPassword, password)
           && parser.SetPluginValue(kPluginCode, kApiId, apiId) && parser.Close();
}
