/*
 * Checks how a product's install path is read back from the registry store in the test sandbox.
 * Tests that need an entry write it first with setInstallPath, as product/2.0/Application/Path in
 * the machine store, and then read it through the lookup functions or stage by stage through
 * AppRegistryKey. The tests of an unusable registry replace both configuration directories with
 * plain files. Some expectations hold only if no entry for the product exists when the test
 * begins.
 */
#include "shared/InstallPath.h"

#include "shared/AppRegistryKey.h"
#include "tests/shared/RegistryFixture.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace RegistryFixture;

TEST(InstallPathTest, StoredPathIsReturnedUpTo399Characters)
{
    // 399 is the longest length that is returned. At 400 the result is empty, not a path cut to
    // 399 characters.
    for (const int length : {1, 399, 400, 1000}) {
        const QString path = QLatin1Char('/') + QString(length - 1, QLatin1Char('p'));
        setInstallPath(QStringLiteral("Vantiro"), path);
        EXPECT_EQ(GetInstallPath(), length <= 399 ? path : QString()) << length;
    }
}

TEST(InstallPathTest, ValueOfAnotherTypeGivesEmpty)
{
    setInstallPath(QStringLiteral("Vantiro"), QByteArray("/opt/vantiro"));
    EXPECT_EQ(GetInstallPath(), QString());
    // QSettings gives back a list of two strings as a list, not as text, so the lookup must not
    // join it or take its first item.
    setInstallPath(QStringLiteral("Vantiro"), QStringList{QStringLiteral("/a"), QStringLiteral("/b")});
    EXPECT_EQ(GetInstallPath(), QString());
}

TEST(InstallPathTest, EachProductHasItsOwnKey)
{
    setInstallPath(QStringLiteral("Dunmere"), QStringLiteral("/opt/wizard/"));
    EXPECT_EQ(GetInstallPath(), QString());
    EXPECT_EQ(GetInstallPath(QString::fromUtf16(kWizardLogProductName)), QStringLiteral("/opt/wizard/"));
    setInstallPath(QStringLiteral("Vantiro"), QStringLiteral("/opt/vantiro"));
    EXPECT_EQ(GetInstallPath(), QStringLiteral("/opt/vantiro"));
}

TEST(InstallPathTest, SendJobFallsBackOnlyWhenTheRegistryCannotBeOpened)
{
    // An empty store still opens, so a missing value gives an empty path here and not the default
    // folder.
    EXPECT_EQ(GetInstallPathOrDefault(), QString()) << "registry opens, value missing";
    setInstallPath(QStringLiteral("Vantiro"), QStringLiteral("/opt/vantiro"));
    EXPECT_EQ(GetInstallPathOrDefault(), QStringLiteral("/opt/vantiro"));

    block(TestEnvironment::machineConfigDir());
    block(TestEnvironment::userConfigDir());
    EXPECT_FALSE(DefaultInstallDir().isEmpty());
    EXPECT_EQ(GetInstallPathOrDefault(), DefaultInstallDir());
    // GetInstallPath has no fallback of its own: with the same blocked registry it stays empty.
    EXPECT_EQ(GetInstallPath(), QString());
}

TEST(InstallPathTest, TheLookupSaysHowFarItGot)
{
    setInstallPath(QStringLiteral("Vantiro"), QStringLiteral("/opt/vantiro"));
    const InstallPathLookup found = LookUpInstallPath();
    EXPECT_TRUE(found.registryOpened && found.productFound && found.entryFound);
    EXPECT_EQ(found.path, QStringLiteral("/opt/vantiro"));

    block(TestEnvironment::machineConfigDir());
    block(TestEnvironment::userConfigDir());
    const InstallPathLookup blocked = LookUpInstallPath();
    EXPECT_FALSE(blocked.registryOpened || blocked.productFound || blocked.entryFound);
    EXPECT_EQ(blocked.path, QString());
}

TEST(InstallPathTest, KeyChainClosesEachStageBehindIt)
{
    setInstallPath(QStringLiteral("Vantiro"), QStringLiteral("/opt/vantiro"));
    AppRegistryKey key;
    EXPECT_FALSE(key.OpenProductKey(QStringLiteral("Vantiro"), QStringLiteral("2.0"))) << "family not open";
    EXPECT_EQ(key.OpenSection(QStringLiteral("Application")), nullptr) << "product not open";
    ASSERT_TRUE(key.OpenFamilyKey());
    ASSERT_TRUE(key.OpenProductKey(QStringLiteral("Vantiro"), QStringLiteral("2.0")));
    EXPECT_EQ(key.productName(), QStringLiteral("Vantiro"));
    ASSERT_NE(key.OpenSection(QStringLiteral("Application")), nullptr);
    EXPECT_EQ(key.ReadString(QStringLiteral("Path")), QStringLiteral("/opt/vantiro"));
    // Opening the section closed the product key, so a second section needs the product key, and
    // before it the family key, opened again.
    EXPECT_EQ(key.OpenSection(QStringLiteral("Application")), nullptr) << "product was closed";
    key.CloseSection();
    EXPECT_EQ(key.ReadString(QStringLiteral("Path")), QString());
    EXPECT_FALSE(key.OpenProductKey(QStringLiteral("Vantiro"), QStringLiteral("2.0"))) << "family was closed";
}

TEST(InstallPathTest, InstallFileJoinsWithASlash)
{
    // The folder is passed without a trailing slash, and the second argument may itself hold a
    // subfolder.
    EXPECT_EQ(InstallFile(QStringLiteral("/opt/v"), QStringLiteral("Config.xml")), QStringLiteral("/opt/v/Config.xml"));
    EXPECT_EQ(InstallFile(QStringLiteral("/opt/v"), QStringLiteral("Data/logger.vtr")),
              QStringLiteral("/opt/v/Data/logger.vtr"));
}
