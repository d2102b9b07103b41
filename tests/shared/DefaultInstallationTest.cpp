/*
 * Runs DefaultInstallation directly and through cmake's install step, then inspects the folders
 * and stores it leaves behind. The two halves are tested apart: createFiles() lays out Config.xml
 * and Data, while registerPath() publishes the folder that GetInstallPath() reads back from a
 * machine or a user store. The shared check of a new configuration reads the XML first as a plain
 * document and then through XmlConfigParser, so both the bytes and the program's view of them
 * count. Temporary folders stand in for prefixes, homes and stages, and blocked stores or files in
 * the way provoke the failures.
 */
#include "shared/DefaultInstallation.h"

#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"
#include "tests/shared/ConfigFixtures.h"
#include "tests/shared/RegistryFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

using namespace ConfigFixtures;

namespace {

// Checks the configuration an installation starts with.
void expectDefaultConfig(const QString &dir)
{
    const QString path = dir + QStringLiteral("/Config.xml");
    // A file that is missing or does not parse gives a null root here, so the comparisons below
    // fail instead of crashing.
    const QDomElement root = parse(path).documentElement();
    EXPECT_EQ(root.nodeName(), QStringLiteral("CONFIG"));
    EXPECT_EQ(root.namespaceURI(), QStringLiteral("Vantiro Configuration Document"));
    const QDomElement proxy = root.firstChildElement(QStringLiteral("proxy"));
    EXPECT_EQ(proxy.attribute(QStringLiteral("Type")), QStringLiteral("No"));
    // Collected in document order as name=text, so a single comparison catches a missing, extra,
    // reordered or changed child. NULL is the literal text of each element.
    QStringList proxyValues;
    for (QDomElement child = proxy.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        proxyValues << child.nodeName() + QLatin1Char('=') + child.text();
    EXPECT_EQ(proxyValues, (QStringList{"Name=NULL", "Port=NULL", "User=NULL", "Password=NULL"}));
    const QDomElement ckl = root.firstChildElement(QStringLiteral("plugins")).firstChildElement(QStringLiteral("CKL"));
    // Needed beside the next check, because a null element has no child nodes either.
    EXPECT_FALSE(ckl.isNull());
    EXPECT_FALSE(ckl.hasChildNodes());

    XmlConfigParser parser;
    parser.Init();
    // A fatal failure returns from this helper only; the calling test carries on.
    ASSERT_TRUE(parser.Load(path));
    QString name;
    EXPECT_TRUE(parser.GetPluginName(QStringLiteral("CKL"), name));
    EXPECT_EQ(name, QStringLiteral("Clickatell"));
    EXPECT_TRUE(parser.GetPluginName(QStringLiteral("KNL"), name));
    EXPECT_EQ(name, QStringLiteral("Kannel"));
    EXPECT_EQ(parser.GetUserEntry(), QStringLiteral("Vantiro"));
    EXPECT_TRUE(parser.SetUserEntry(QStringLiteral("Vantiro"))) << "the user element has its name attribute";
    // The empty CKL element found above names the plug-in but does not count as a configuration of
    // it.
    EXPECT_FALSE(parser.IsPluginConfigured(QStringLiteral("CKL")));

    // Checked first because a folder that does not exist would also pass as empty.
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/Data")).isDir());
    EXPECT_TRUE(QDir(dir + QStringLiteral("/Data")).isEmpty()) << "logging stays off";
}

void editUserEntry(const QString &dir, const QString &name)
{
    XmlConfigParser parser;
    parser.Init();
    parser.Load(dir + QStringLiteral("/Config.xml"));
    ASSERT_TRUE(parser.SetUserEntry(name));
    ASSERT_TRUE(parser.Close());
}

// Runs the data part of "cmake --install"; destDir, when given, is the staging root.
int runInstall(const QString &prefix, const QString &destDir = QString())
{
    // Returns cmake's own exit code, or -1 when it could not start, ran past two minutes or
    // crashed, so 0 means a completed install.
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!destDir.isEmpty()) {
        // Extends the current environment instead of replacing it, so the child still sees the
        // HOME and other settings the test runs under.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), destDir);
        cmake.setProcessEnvironment(environment);
    }
    cmake.start(QStringLiteral(VANTIRO_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(VANTIRO_BUILD_DIR), QStringLiteral("--prefix"), prefix,
                 QStringLiteral("--component"), QStringLiteral("vantiro_data")});
    if (!cmake.waitForFinished(120000))
        return -1;
    // The exit code has a meaning only after a normal exit.
    return cmake.exitStatus() == QProcess::NormalExit ? cmake.exitCode() : -1;
}

} // namespace

TEST(DefaultInstallationTest, LaysOutTheDataAndRegistersThePath)
{
    // The last folder does not exist yet, so createFiles() has to make it.
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("prefix")) + QStringLiteral("/vantiro");
    DefaultInstallation installation(dir);
    ASSERT_TRUE(installation.createFiles()) << qPrintable(installation.errorString());
    ASSERT_TRUE(installation.registerPath()) << qPrintable(installation.errorString());
    expectDefaultConfig(dir);
    EXPECT_EQ(GetInstallPath(), dir);
    // With both stores open, the path goes to the machine's; the user's is the fallback tested
    // further down.
    EXPECT_TRUE(QFileInfo::exists(RegistryFixture::machineStore()));
}

TEST(DefaultInstallationTest, ExistingConfigurationIsKept)
{
    // Content that cannot be parsed, or a root with just a comment in it, is enough for the file
    // to be kept byte for byte, and createFiles() still reports success.
    for (const QByteArray &kept : {QByteArray("not even XML"), QByteArray("<CONFIG><!-- mine --></CONFIG>"),
                                   QByteArray("<CONFIG><user name=\"Edited\"/></CONFIG>")}) {
        const QString dir = TestEnvironment::makeTempDir(QStringLiteral("prefix"));
        writeBytes(dir + QStringLiteral("/Config.xml"), kept);
        DefaultInstallation installation(dir);
        ASSERT_TRUE(installation.createFiles());
        EXPECT_EQ(readBytes(dir + QStringLiteral("/Config.xml")), kept);
    }
}

TEST(DefaultInstallationTest, ConfigurationWithNothingInItGetsTheDefaults)
{
    // What a first write cut short, or a first cycle that added nothing, leaves.
    for (const QByteArray &nothing :
         {QByteArray(), QByteArray("<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\"/>")}) {
        const QString dir = TestEnvironment::makeTempDir(QStringLiteral("prefix"));
        writeBytes(dir + QStringLiteral("/Config.xml"), nothing);
        DefaultInstallation installation(dir);
        ASSERT_TRUE(installation.createFiles()) << qPrintable(installation.errorString());
        expectDefaultConfig(dir);
    }
}

TEST(DefaultInstallationTest, SetupsAndStoresAtOnceAddTheDefaultsOnce)
{
    // Repeated because the interleaving of the threads differs from run to run; each round starts
    // in a folder of its own without a Config.xml.
    for (int round = 0; round < 8; ++round) {
        const QString dir = TestEnvironment::makeTempDir(QStringLiteral("prefix"));
        const QString path = dir + QStringLiteral("/Config.xml");
        std::vector<std::thread> threads;
        std::atomic<int> failures = 0;
        for (int t = 0; t < 3; ++t) {
            // The references to the round's locals stay valid because all threads are joined
            // before the round ends.
            threads.emplace_back([&dir, &failures] {
                if (!DefaultInstallation(dir).createFiles())
                    ++failures;
            });
        }
        // A wizard's parser opens and closes the same file meanwhile. Load may come before there
        // is anything to read, so its result is not counted as a failure.
        threads.emplace_back([&path] {
            XmlConfigParser store(XmlConfigParser::Variant::Wizard);
            store.Init();
            if (store.Load(path))
                store.Close();
        });
        for (std::thread &thread : threads)
            thread.join();
        EXPECT_EQ(failures, 0);
        const QByteArray written = readBytes(path);
        // The bound guards against doubling, as when two setups each add a <proxy>. "<plugins"
        // does not match "<pluginlist", so the two are counted apart.
        for (const char *element : {"<pluginlist", "<user ", "<proxy ", "<plugins"})
            EXPECT_LE(written.count(element), 1) << element << " in round " << round << ":\n" << written.constData();
    }
}

TEST(DefaultInstallationTest, FailuresAreReported)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("prefix"));
    // A folder named Config.xml keeps the file from being written.
    QDir().mkpath(dir + QStringLiteral("/Config.xml"));
    DefaultInstallation folderInTheWay(dir);
    EXPECT_FALSE(folderInTheWay.createFiles());
    EXPECT_FALSE(folderInTheWay.errorString().isEmpty());

    // A plain file as parent makes the folder impossible to create, even for root.
    writeBytes(dir + QStringLiteral("/file"), "x");
    DefaultInstallation belowAFile(dir + QStringLiteral("/file/vantiro"));
    EXPECT_FALSE(belowAFile.createFiles());

    // Both stores must be blocked, since registerPath() falls back to the user's when only the
    // machine's is closed.
    RegistryFixture::block(TestEnvironment::machineConfigDir());
    RegistryFixture::block(TestEnvironment::userConfigDir());
    EXPECT_FALSE(DefaultInstallation(dir).registerPath());
}

TEST(DefaultInstallationTest, RegistersPerUserWhenTheMachineStoreIsClosed)
{
    RegistryFixture::block(TestEnvironment::machineConfigDir());
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("prefix"));
    ASSERT_TRUE(DefaultInstallation(dir).registerPath());
    EXPECT_TRUE(QFileInfo::exists(RegistryFixture::userStore()));
    EXPECT_EQ(GetInstallPath(), dir);
}

TEST(DefaultInstallationTest, CMakeInstallWritesTheTreeAndKeepsAnEditedConfiguration)
{
    const QString prefix = TestEnvironment::makeTempDir(QStringLiteral("installed"));
    ASSERT_EQ(runInstall(prefix), 0);
    expectDefaultConfig(prefix);
    EXPECT_EQ(GetInstallPath(), prefix);

    editUserEntry(prefix, QStringLiteral("Edited"));
    // The second install runs over the edited tree and must succeed without putting the default
    // user back.
    ASSERT_EQ(runInstall(prefix), 0);
    XmlConfigParser parser;
    parser.Init();
    parser.Load(prefix + QStringLiteral("/Config.xml"));
    EXPECT_EQ(parser.GetUserEntry(), QStringLiteral("Edited"));

    writeBytes(prefix + QStringLiteral("/blocker"), "x");
    EXPECT_NE(runInstall(prefix + QStringLiteral("/blocker/below")), 0) << "a failed setup fails the install";
}

TEST(DefaultInstallationTest, InstallPublishesInTheStoreThePrefixBelongsTo)
{
    // As root or not: a prefix in the user's home is the user's own, any other the machine's.
    const struct {
        const char *name;
        QString prefix;
        bool perUser;
    } cases[] = {
        {"in the home", TestEnvironment::home() + QStringLiteral("/.local/opt/vantiro"), true},
        {"elsewhere", TestEnvironment::makeTempDir(QStringLiteral("opt")) + QStringLiteral("/vantiro"), false},
    };
    for (const auto &c : cases) {
        // Without this the first case's user store would still exist in the second, which expects
        // only the machine's.
        QFile::remove(RegistryFixture::machineStore());
        QFile::remove(RegistryFixture::userStore());
        ASSERT_EQ(runInstall(c.prefix), 0) << c.name;
        EXPECT_EQ(QFileInfo::exists(RegistryFixture::userStore()), c.perUser) << c.name;
        EXPECT_EQ(QFileInfo::exists(RegistryFixture::machineStore()), !c.perUser) << c.name;
        EXPECT_EQ(GetInstallPath(), c.prefix) << c.name;
    }
}

TEST(DefaultInstallationTest, InstallationInAnotherUsersHomeIsNotPublished)
{
    // Root with the home of the user it installs for (HOME kept, as sudo -E does).
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const QString home = TestEnvironment::makeTempDir(QStringLiteral("otherhome"));
    // Any id other than root's would do; what matters is that the home is not owned by the user
    // running the test.
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), 4242, 4242), 0);
    const QString prefix = home + QStringLiteral("/.local/opt/vantiro");
    // Made by root after the chown, so these folders belong to root and only the home above them
    // shows whose it is.
    ASSERT_TRUE(QDir().mkpath(prefix));
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    DefaultInstallation installation(prefix);
    // The result is held in a variable so that HOME is restored before anything is checked.
    const bool published = installation.registerPath();
    qputenv("HOME", savedHome);
    EXPECT_FALSE(published);
    EXPECT_TRUE(installation.errorString().contains(QStringLiteral("vantiro_setup --install-dir"))) << qPrintable(installation.errorString());
    EXPECT_FALSE(QFileInfo::exists(RegistryFixture::machineStore()));
    EXPECT_FALSE(QFileInfo::exists(RegistryFixture::userStore()));
}

TEST(DefaultInstallationTest, StagedInstallFillsTheStageAndLeavesTheRegistryAlone)
{
    const QString stage = TestEnvironment::makeTempDir(QStringLiteral("stage"));
    // DESTDIR is put in front of the prefix, so the files land in the stage's opt/vantiro while
    // the prefix stays /opt/vantiro. Nothing may be published, as the tree is not yet in its final
    // place.
    ASSERT_EQ(runInstall(QStringLiteral("/opt/vantiro"), stage), 0);
    expectDefaultConfig(stage + QStringLiteral("/opt/vantiro"));
    EXPECT_FALSE(QFileInfo::exists(RegistryFixture::machineStore()));
    EXPECT_FALSE(QFileInfo::exists(RegistryFixture::userStore()));
    EXPECT_EQ(GetInstallPath(), QString());
}

TEST(DefaultInstallationTest, UnregisteringWithdrawsOnlyThisInstallationsPathAndKeepsItsData)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("opt")) + QStringLiteral("/vantiro");
    DefaultInstallation installation(dir);
    ASSERT_TRUE(installation.createFiles());
    ASSERT_TRUE(installation.registerPath());

    const QString other = TestEnvironment::makeTempDir(QStringLiteral("other"));
    // Succeeds although the published path is not its own: it has nothing to withdraw, and must
    // leave the other's entry alone.
    EXPECT_TRUE(DefaultInstallation(other).unregisterPath());
    EXPECT_EQ(GetInstallPath(), dir) << "another installation's removal leaves this one published";

    EXPECT_TRUE(installation.unregisterPath());
    EXPECT_EQ(GetInstallPath(), QString());
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Config.xml")));
    EXPECT_TRUE(installation.unregisterPath()) << "nothing left to withdraw is no failure";
}
