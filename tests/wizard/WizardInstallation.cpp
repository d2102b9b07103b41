/*
 * Prepares the registry value, log file and Config.xml that a wizard test starts from, and reads
 * back what the wizard left there. Files are opened anew on each call, so a reader sees their
 * state at that moment. storedProxy() and storedAccount() go through XmlConfigParser, while
 * configBytes() and rawText() show the file as written.
 */
#include "tests/wizard/WizardInstallation.h"

#include "platform/registry/RegistryKey.h"
#include "shared/XmlConfigParser.h"

#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

WizardInstallation::WizardInstallation()
{
    // The wizard's log is the "Dunmere" path directly followed by logger.dmr.
    const RegistryKey section =
        RegistryKey::createMachineKey(QStringLiteral("SOFTWARE\\Corvisk\\Tamsel\\Dunmere\\2.0\\Application"));
    EXPECT_EQ(section.setString(QStringLiteral("Path"), dir() + QLatin1Char('/')), RegistryKey::Status::Ok);
    QFile log(wizardLogPath());
    // Leaves an empty file behind; the QFile closes it when the constructor ends.
    EXPECT_TRUE(log.open(QIODevice::WriteOnly));
}

QString WizardInstallation::wizardLogPath() const
{
    return dir() + QStringLiteral("/logger.dmr");
}

QStringList WizardInstallation::wizardLog() const
{
    QFile file(wizardLogPath());
    return messagesOf(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

QByteArray WizardInstallation::configBytes() const
{
    QFile file(configPath());
    // A missing file and an empty one look the same here; configExists() tells them apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WizardInstallation::configExists() const
{
    return QFile::exists(configPath());
}

void WizardInstallation::removeConfig() const
{
    QFile::remove(configPath());
}

WizardInstallation::Proxy WizardInstallation::storedProxy() const
{
    Proxy proxy;
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    EXPECT_TRUE(parser.Init() && parser.Load(configPath()));
    EXPECT_TRUE(parser.GetProxy(proxy.type, proxy.name, proxy.port, proxy.user, proxy.password));
    return proxy;
}

WizardInstallation::Account WizardInstallation::storedAccount() const
{
    Account account;
    XmlConfigParser parser(XmlConfigParser::Variant::Plugin);
    EXPECT_TRUE(parser.Init() && parser.Load(configPath()));
    // The result is not checked, unlike GetProxy() above, because a file without an account is a
    // valid outcome: tests then expect an empty user.
    parser.GetAccount(account.user, account.password, account.apiId);
    return account;
}

QString WizardInstallation::rawText(const QString &name) const
{
    QDomDocument document;
    if (!document.setContent(configBytes(), true))
        return QString();
    // A name that does not occur gives a null node, whose text is empty.
    return document.elementsByTagName(name).item(0).toElement().text();
}

void WizardInstallation::writeProxy(const Proxy &proxy) const
{
    QByteArray section;
    // Null and empty differ: an empty type still writes a section, with an empty Type. Values go
    // in unescaped, so they must hold no markup characters.
    if (!proxy.type.isNull())
        section = "<proxy Type=\"" + proxy.type.toUtf8() + "\"><Name>" + proxy.name.toUtf8() + "</Name><Port>" +
                  proxy.port.toUtf8() + "</Port><User>" + proxy.user.toUtf8() + "</User><Password>" +
                  proxy.password.toUtf8() + "</Password></proxy>";
    writeConfig("<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">" + section +
                "<plugins><CKL><UserName>tester</UserName><Password>s3cret!</Password><APIID>3141592</APIID></CKL>"
                "</plugins><user name=\"Vantiro\"/></CONFIG>\n");
}

void WizardInstallation::writeUnreadableConfig() const
{
    writeConfig("<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\"><plugins><CKL>");
}
