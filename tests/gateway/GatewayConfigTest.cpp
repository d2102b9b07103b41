#include "gateway/GatewayConfig.h"

#include "shared/ConfigNames.h"
#include "tests/gateway/ConfigFile.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QByteArray kHead = "<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">";

} // namespace

// Whatever a read finds, it leaves the file as it was (or absent).
TEST(GatewayConfigTest, ReadsNeverWriteAndSayWhatTheyFound)
{
    const struct {
        const char *name;
        QByteArray bytes; // empty: no file
        ConfigProxy::State state;
        const char *problem;
    } cases[] = {
        {"no file", {}, ConfigProxy::State::Missing, ""},
        {"no proxy section", kHead + "<user name=\"Vantiro\"/></CONFIG>\n", ConfigProxy::State::Missing, ""},
        {"a section", kHead + "<proxy Type=\"Custom\"><Name>p</Name></proxy></CONFIG>\n", ConfigProxy::State::Found, ""},
        {"not well-formed", kHead + "<proxy Type=\"Custom\">", ConfigProxy::State::Unusable, "cannot be used"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.bytes.isEmpty() ? ConfigFile::newPath() : ConfigFile::write(c.bytes);
        const GatewayConfig config(path);
        const ConfigProxy proxy = config.readProxy();
        EXPECT_EQ(proxy.state, c.state);
        EXPECT_TRUE(proxy.problem.contains(QString::fromLatin1(c.problem))) << proxy.problem.toStdString();
        config.readAccount(ConfigNames::kPluginCode);
        config.readSendSettings(ConfigNames::kPluginCode);
        EXPECT_EQ(QFile::exists(path), !c.bytes.isEmpty());
        EXPECT_EQ(ConfigFile::bytes(path), c.bytes);
    }
}

// What is wrong is named: a file that cannot be opened for reading, or a store whose file
// cannot be written.
TEST(GatewayConfigTest, ReadingAndWritingFailuresAreToldApart)
{
    const QString folder = ConfigFile::newPath(); // a folder where the file should be
    ASSERT_TRUE(QDir().mkpath(folder));
    const ConfigProxy unopenable = GatewayConfig(folder).readProxy();
    EXPECT_EQ(unopenable.state, ConfigProxy::State::Unopenable);
    EXPECT_TRUE(unopenable.problem.contains(QStringLiteral("cannot be read"))) << unopenable.problem.toStdString();
    EXPECT_EQ(unopenable.settings.host, QStringLiteral("192.168.0.1"));

    const QString homeless = TestEnvironment::makeTempDir(QStringLiteral("config")) + QStringLiteral("/gone/Config.xml");
    const Result<void> stored = GatewayConfig(homeless).storeDefaultProxy();
    EXPECT_FALSE(stored.ok());
    EXPECT_TRUE(stored.message().contains(QStringLiteral("cannot be created"))) << stored.message().toStdString();
}

TEST(GatewayConfigTest, TheDefaultProxyIsStoredOnlyWhereThereIsNone)
{
    const QByteArray withSection = kHead + "<proxy Type=\"IE\"><Name>p</Name></proxy></CONFIG>\n";
    const QString kept = ConfigFile::write(withSection);
    EXPECT_TRUE(GatewayConfig(kept).storeDefaultProxy().ok());
    EXPECT_EQ(ConfigFile::bytes(kept), withSection);

    const QString added = ConfigFile::write(kHead + "</CONFIG>\n");
    EXPECT_TRUE(GatewayConfig(added).storeDefaultProxy().ok());
    const ConfigProxy proxy = GatewayConfig(added).readProxy();
    EXPECT_EQ(proxy.state, ConfigProxy::State::Found);
    EXPECT_EQ(proxy.type, QStringLiteral("No"));
    EXPECT_EQ(proxy.settings.host, QStringLiteral(""));
}

// The account sits below the element of its plug-in's code, so a second plug-in keeps its
// own beside the first.
TEST(GatewayConfigTest, EachPluginCodeKeepsItsOwnAccount)
{
    const GatewayConfig config(ConfigFile::write(kHead + "</CONFIG>\n"));
    ASSERT_TRUE(config.storeAccount(QStringLiteral("CKL"), {QStringLiteral("ann"), QStringLiteral("pw1"), QStringLiteral("1")}).ok());
    ASSERT_TRUE(config.storeAccount(QStringLiteral("KNL"), {QStringLiteral("bob"), QStringLiteral("pw2"), QStringLiteral("2")}).ok());
    const Result<GatewayAccountData> ckl = config.readAccount(QStringLiteral("CKL"));
    const Result<GatewayAccountData> knl = config.readAccount(QStringLiteral("KNL"));
    ASSERT_TRUE(ckl.ok() && knl.ok());
    EXPECT_EQ(ckl.value().user, QStringLiteral("ann"));
    EXPECT_EQ(ckl.value().password, QStringLiteral("pw1"));
    EXPECT_EQ(knl.value().user, QStringLiteral("bob"));
    EXPECT_EQ(knl.value().password, QStringLiteral("pw2"));
    EXPECT_EQ(knl.value().apiId, QStringLiteral("2"));
    EXPECT_FALSE(ConfigFile::bytes(config.path()).contains("pw2"));
}
