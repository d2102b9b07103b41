/*
 * Lays out a throwaway installation on disk and reads its log back. The constructor makes the
 * directory, the empty log and the component link, then registers the path; the other members
 * write or link files below m_dir. Both account writers end in writeConfig, which replaces the
 * whole Config.xml, so the latest call wins. Log reading runs from logBytes through messagesOf,
 * which keeps no state.
 */
#include "tests/plugin/PluginInstallation.h"

#include "platform/registry/RegistryKey.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kStageDir = QStringLiteral(VANTIRO_STAGE_DIR);
const QByteArray kLineEnd = "\r\n";
const QByteArray kCodeSuffix = " 0";
// Eight characters of date, the comma, five of time and the two '>' make 16, so the message starts
// at index 16.
constexpr int kTimeStampLength = 16; // "dd/MM/yy,HH:mm>>"

void writeFile(const QString &path, const QByteArray &bytes)
{
    // ASSERT_TRUE returns from this helper alone, so the caller runs on after a failed open with
    // the failure recorded.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

void linkStaged(const QString &stagedRelative, const QString &target)
{
    const QString source = kStageDir + QLatin1Char('/') + stagedRelative;
    ASSERT_TRUE(QFile::exists(source)) << "not built: " << source.toStdString();
    // QFile::link makes no directories, so the parent must exist first. It also refuses an
    // existing target, so linking the same file twice into one installation fails.
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::link(source, target)) << target.toStdString();
}

} // namespace

PluginInstallation::PluginInstallation()
    : m_dir(TestEnvironment::makeTempDir(QStringLiteral("install")))
{
    QDir(m_dir).mkpath(QStringLiteral("Data"));
    writeFile(m_dir + QStringLiteral("/Data/logger.vtr"), QByteArray());
    linkStaged(QStringLiteral("Components/libsms_comapi.so"), m_dir + QStringLiteral("/Components/libsms_comapi.so"));
    const RegistryKey section =
        RegistryKey::createMachineKey(QStringLiteral("SOFTWARE\\Corvisk\\Tamsel\\Vantiro\\2.0\\Application"));
    // EXPECT, because the ASSERT macros contain a return that a constructor does not allow.
    EXPECT_EQ(section.setString(QStringLiteral("Path"), m_dir), RegistryKey::Status::Ok);
}

QString PluginInstallation::configPath() const
{
    return m_dir + QStringLiteral("/Config.xml");
}

void PluginInstallation::writeConfig(const QByteArray &xml) const
{
    writeFile(configPath(), xml);
}

void PluginInstallation::writeAccount(const QString &user, const QString &password, const QString &apiId) const
{
    writeCklChildren("<UserName>" + user.toUtf8() + "</UserName><Password>" + password.toUtf8() +
                     "</Password><APIID>" + apiId.toUtf8() + "</APIID>");
}

void PluginInstallation::writeCklChildren(const QByteArray &children) const
{
    // The children go in verbatim, so a test can choose their order, leave some out or add others.
    writeConfig("<?xml version=\"1.0\"?>\n"
                "<CONFIG xmlns=\"Vantiro Configuration Document\">"
                "<proxy Type=\"No\"><Name>NULL</Name><Port>NULL</Port><User>NULL</User><Password>NULL</Password></proxy>"
                "<plugins><CKL>" + children + "</CKL></plugins>"
                "<pluginlist number=\"1\"><plugin code=\"CKL\">Clickatell</plugin></pluginlist>"
                "<user name=\"Vantiro\"/>"
                "</CONFIG>\n");
}

void PluginInstallation::linkPlugin() const
{
    linkStaged(QStringLiteral("Plugins/CKL/librelport.so"), m_dir + QStringLiteral("/Plugins/CKL/librelport.so"));
}

void PluginInstallation::linkKannelPlugin() const
{
    linkStaged(QStringLiteral("Plugins/KNL/librelport_kannel.so"), m_dir + QStringLiteral("/Plugins/KNL/librelport_kannel.so"));
}

void PluginInstallation::removeComponent() const
{
    // removeRecursively deletes the link and leaves its staged target in place for other tests.
    QDir(m_dir + QStringLiteral("/Components")).removeRecursively();
}

QByteArray PluginInstallation::logBytes() const
{
    QFile file(m_dir + QStringLiteral("/Data/logger.vtr"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList PluginInstallation::logMessages() const
{
    return messagesOf(logBytes());
}

QStringList PluginInstallation::messagesOf(QByteArray bytes)
{
    QStringList messages;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf(kLineEnd);
        EXPECT_GE(end, 0) << "log line without CR LF";
        // When no CR LF is left the rest is taken whole, which empties bytes and ends the loop.
        QByteArray line = bytes.left(end < 0 ? bytes.size() : end);
        bytes.remove(0, end < 0 ? bytes.size() : end + kLineEnd.size());
        EXPECT_TRUE(line.endsWith(kCodeSuffix)) << line.toStdString();
        line.chop(kCodeSuffix.size());
        // The stamp is cut while the line is still bytes, before UTF-8 decoding. A 16-byte stamp
        // followed by "Hi 0" gives "Hi".
        messages.append(QString::fromUtf8(line.mid(kTimeStampLength)));
    }
    return messages;
}

void PluginInstallation::clearLog() const
{
    writeFile(m_dir + QStringLiteral("/Data/logger.vtr"), QByteArray());
}
