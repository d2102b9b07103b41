/*
 * Checks how GatewayConfig reads and stores the parts of Config.xml that concern sending: the
 * proxy, the chosen gateway, the accounts, the rates and the report address. The tests put
 * together a small document from kHead and a fragment, write it through ConfigFile into a fresh
 * folder, and compare what the calls return with what the file then holds. Nothing but the file
 * links two GatewayConfig objects on one path, so a store by one is checked by a read through
 * another. Where a call must not write, the raw bytes are compared before and after.
 */
#include "gateway/GatewayConfig.h"

#include "shared/ConfigNames.h"
#include "shared/XmlConfigParser.h"
#include "tests/gateway/ConfigFile.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Leaves CONFIG open on purpose. A fragment that closes it makes a usable document, and one that
// does not gives the "not well-formed" cases.
const QByteArray kHead = "<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">";

} // namespace

// Whatever a read finds, it leaves the file as it was (or absent).
TEST(GatewayConfigTest, ReadsNeverWriteAndSayWhatTheyFound)
{
    // An empty problem matches any text, since every string contains the empty one. The rows for a
    // missing or found section therefore check the state but put no condition on the message.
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
        // newPath() makes the folder but no file, so the first row meets a path where a file could
        // be created and still must not be.
        const QString path = c.bytes.isEmpty() ? ConfigFile::newPath() : ConfigFile::write(c.bytes);
        const GatewayConfig config(path);
        const ConfigProxy proxy = config.readProxy();
        EXPECT_EQ(proxy.state, c.state);
        EXPECT_TRUE(proxy.problem.contains(QString::fromLatin1(c.problem))) << proxy.problem.toStdString();
        // The results are dropped: these two calls run only to show that they leave the file alone
        // too, even when it is not well-formed.
        config.readAccount(ConfigNames::kPluginCode);
        config.readSendSettings();
        // Existence is checked apart from the content because ConfigFile::bytes() gives the same
        // empty array for a missing file as for an empty one.
        EXPECT_EQ(QFile::exists(path), !c.bytes.isEmpty());
        EXPECT_EQ(ConfigFile::bytes(path), c.bytes);
    }
}

// What is wrong is named: a file that cannot be opened for reading, or a store whose file
// cannot be written.
TEST(GatewayConfigTest, ReadingAndWritingFailuresAreToldApart)
{
    // Opening a directory as a file fails for every user, so this needs no file modes and works
    // for a privileged user as well.
    const QString folder = ConfigFile::newPath(); // a folder where the file should be
    ASSERT_TRUE(QDir().mkpath(folder));
    const ConfigProxy unopenable = GatewayConfig(folder).readProxy();
    EXPECT_EQ(unopenable.state, ConfigProxy::State::Unopenable);
    EXPECT_TRUE(unopenable.problem.contains(QStringLiteral("cannot be read"))) << unopenable.problem.toStdString();
    // The settings are filled in even though nothing was read, so a caller has to look at the
    // state before it uses the host.
    EXPECT_EQ(unopenable.settings.host, QStringLiteral("192.168.0.1"));

    // The folder "gone" is never made. Storing does not create missing folders, so the failure
    // must come back in the result.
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
    // Byte for byte the same, and still reported as a success: a section that is already there is
    // no error, whatever type it holds.
    EXPECT_EQ(ConfigFile::bytes(kept), withSection);

    const QString added = ConfigFile::write(kHead + "</CONFIG>\n");
    EXPECT_TRUE(GatewayConfig(added).storeDefaultProxy().ok());
    // Read through a new object, so the answer comes from the file and not from anything the
    // storing object might have kept.
    const ConfigProxy proxy = GatewayConfig(added).readProxy();
    EXPECT_EQ(proxy.state, ConfigProxy::State::Found);
    EXPECT_EQ(proxy.type, QStringLiteral("No"));
    // The stored default reads back with an empty host, unlike the filled-in host that an
    // unopenable file gives above.
    EXPECT_EQ(proxy.settings.host, QStringLiteral(""));
}

// The account sits below the element of its plug-in's code, so a second plug-in keeps its
// own beside the first.
TEST(GatewayConfigTest, EachPluginCodeKeepsItsOwnAccount)
{
    const GatewayConfig config(ConfigFile::write(kHead + "</CONFIG>\n"));
    ASSERT_TRUE(config.storeAccount(QStringLiteral("CKL"), {QStringLiteral("ann"), QStringLiteral("pw1"), QStringLiteral("1")}).ok());
    ASSERT_TRUE(config.storeAccount(QStringLiteral("KNL"), {QStringLiteral("bob"), QStringLiteral("pw2"), QStringLiteral("2")}).ok());
    // Both accounts are read only after both were stored, so a second store that replaced the
    // first one's element would show up here.
    const Result<GatewayAccountData> ckl = config.readAccount(QStringLiteral("CKL"));
    const Result<GatewayAccountData> knl = config.readAccount(QStringLiteral("KNL"));
    ASSERT_TRUE(ckl.ok() && knl.ok());
    EXPECT_EQ(ckl.value().user, QStringLiteral("ann"));
    EXPECT_EQ(ckl.value().password, QStringLiteral("pw1"));
    EXPECT_EQ(knl.value().user, QStringLiteral("bob"));
    EXPECT_EQ(knl.value().password, QStringLiteral("pw2"));
    EXPECT_EQ(knl.value().apiId, QStringLiteral("2"));
    // The password came back as "pw2" above but does not stand in the file as such, so it is
    // stored in another form and turned back on reading.
    EXPECT_FALSE(ConfigFile::bytes(config.path()).contains("pw2"));
}

// Which plug-in sends is read from pluginlist's gateway attribute; a file that names none,
// or cannot be read, means the first gateway, and a code no gateway has is refused. The
// read writes nothing.
TEST(GatewayConfigTest, TheConfiguredGatewayIsReadFromThePluginList)
{
    // %1 marks the place of the gateway attribute. QByteArray::replace() changes its object, so
    // each row works on a copy and the template keeps its mark.
    const QByteArray list = "<pluginlist number=\"2\"%1><plugin code=\"CKL\">Clickatell</plugin></pluginlist></CONFIG>\n";
    const struct {
        const char *name;
        QByteArray bytes; // empty: no file
        const char *code; // empty: refused
    } cases[] = {
        {"no file", {}, "CKL"},
        {"no pluginlist", kHead + "<user name=\"Vantiro\"/></CONFIG>\n", "CKL"},
        {"no attribute", kHead + QByteArray(list).replace("%1", ""), "CKL"},
        {"Kannel", kHead + QByteArray(list).replace("%1", " gateway=\"KNL\""), "KNL"},
        {"Clickatell", kHead + QByteArray(list).replace("%1", " gateway=\"CKL\""), "CKL"},
        {"unknown", kHead + QByteArray(list).replace("%1", " gateway=\"../XY\""), ""},
        {"not well-formed", kHead + "<pluginlist gateway=\"KNL\">", "CKL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.bytes.isEmpty() ? ConfigFile::newPath() : ConfigFile::write(c.bytes);
        const Result<QString> code = GatewayConfig(path).readGateway();
        // A refusal is turned into a null QString, which compares equal to the empty text that
        // marks refused rows. In the last row the attribute names KNL, but the document is broken,
        // so the answer is still CKL.
        EXPECT_EQ(code.ok() ? code.value() : QString(), QString::fromLatin1(c.code)) << code.message().toStdString();
        // The message has to list the names that can be chosen, not just turn the code down.
        if (!code) {
            EXPECT_TRUE(code.message().contains(QStringLiteral("clickatell, kannel"))) << code.message().toStdString();
        }
        EXPECT_EQ(ConfigFile::bytes(path), c.bytes);
    }
}

// Choosing Kannel names it and lists it, so that the send dialogs can show its name, in a
// file made before it was listed; choosing the first gateway again where none was named
// changes nothing.
TEST(GatewayConfigTest, StoringTheGatewayNamesAndListsIt)
{
    // Lists one plug-in and names no gateway, which already reads as CKL. Storing CKL therefore
    // has nothing to change, and the bytes must stay the same.
    const QByteArray before = kHead + "<pluginlist number=\"1\"><plugin code=\"CKL\">Clickatell</plugin></pluginlist></CONFIG>\n";
    const QString path = ConfigFile::write(before);
    const GatewayConfig config(path);
    ASSERT_TRUE(config.storeGateway(QStringLiteral("CKL")).ok());
    EXPECT_EQ(ConfigFile::bytes(path), before);

    ASSERT_TRUE(config.storeGateway(QStringLiteral("KNL")).ok());
    EXPECT_EQ(config.readGateway().value(), QStringLiteral("KNL"));
    // The parser loads the file for itself, so this checks the plug-in list as another reader
    // finds it. It is closed again before the next store writes to the same path.
    XmlConfigParser parser;
    parser.Init();
    ASSERT_TRUE(parser.Load(path));
    QString name;
    EXPECT_TRUE(parser.GetPluginName(QStringLiteral("KNL"), name));
    EXPECT_EQ(name, QStringLiteral("Kannel"));
    EXPECT_TRUE(parser.GetPluginName(QStringLiteral("CKL"), name));
    EXPECT_EQ(name, QStringLiteral("Clickatell"));
    parser.Close();

    // The file now names KNL, so this time choosing the first gateway has to write, unlike the
    // first call above.
    ASSERT_TRUE(config.storeGateway(QStringLiteral("CKL")).ok());
    EXPECT_EQ(config.readGateway().value(), QStringLiteral("CKL"));
    // Switching back neither drops Kannel's entry from the list nor adds a second one.
    EXPECT_EQ(ConfigFile::bytes(path).count("code=\"KNL\""), 1);
    EXPECT_FALSE(config.storeGateway(QStringLiteral("XYZ")).ok());

    // Without any pluginlist element the store has to make one, as the gateway is read from its
    // attribute.
    const QString bare = ConfigFile::write(kHead + "</CONFIG>\n");
    ASSERT_TRUE(GatewayConfig(bare).storeGateway(QStringLiteral("KNL")).ok());
    EXPECT_EQ(GatewayConfig(bare).readGateway().value(), QStringLiteral("KNL"));
}

// The Kannel account goes below KNL with its password protected, beside what else is
// there; a missing address reads as the default one.
TEST(GatewayConfigTest, TheKannelAccountIsStoredAndReadBack)
{
    // The KNL element exists but holds only a setting the account does not use. Reading it must
    // succeed with the default address and report the account as not complete.
    const GatewayConfig config(
        ConfigFile::write(kHead + "<plugins><KNL><Smsc>modem</Smsc></KNL></plugins></CONFIG>\n"));
    const Result<KannelSettings> empty = config.readKannel();
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.value().url, KannelSettings::kDefaultUrl);
    EXPECT_FALSE(empty.value().complete());

    ASSERT_TRUE(config.storeKannel({QStringLiteral("https://sms.example/cgi-bin/sendsms"), QStringLiteral("kim"),
                                    QStringLiteral("secret-kannel-pw"), QStringLiteral("Shop")})
                    .ok());
    const Result<KannelSettings> read = config.readKannel();
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().url, QStringLiteral("https://sms.example/cgi-bin/sendsms"));
    EXPECT_EQ(read.value().user, QStringLiteral("kim"));
    EXPECT_EQ(read.value().password, QStringLiteral("secret-kannel-pw"));
    EXPECT_EQ(read.value().from, QStringLiteral("Shop"));
    EXPECT_TRUE(read.value().complete());
    const QByteArray bytes = ConfigFile::bytes(config.path());
    // The read above returned the password in full, so its absence here means it is protected in
    // the file, not lost.
    EXPECT_FALSE(bytes.contains("secret-kannel-pw")) << bytes.toStdString();
    // Storing the account changes its own elements inside KNL and leaves the neighbour that was
    // there before.
    EXPECT_TRUE(bytes.contains("<Smsc>modem</Smsc>")) << bytes.toStdString();

    // A broken document is an error here, whereas readGateway() falls back to the first gateway
    // for one.
    EXPECT_FALSE(GatewayConfig(ConfigFile::write(kHead + "<plugins>")).readKannel().ok());
}

// Each gateway keeps its own pace; none stored is as fast as the gateway takes them, and a
// value that is not a pace is refused rather than taken for none.
TEST(GatewayConfigTest, EachGatewayHasItsOwnRate)
{
    const QByteArray plugins = kHead + "<plugins><CKL><UserName>u</UserName>%1</CKL><KNL>%2</KNL></plugins></CONFIG>\n";
    // Each call writes a file of its own in a fresh folder. All rows are therefore on disk before
    // the loop starts, and no row can disturb another.
    const auto file = [&](const char *clickatell, const char *kannel) {
        return ConfigFile::write(QByteArray(plugins).replace("%1", clickatell).replace("%2", kannel));
    };
    // -1 can mark a refusal because no accepted rate is negative. An absent or empty Rate reads as
    // 0, but a written 0 is refused, and so is -3. The upper limit lies at 10000, which is
    // accepted, while 10001 is not. Blanks around a number are ignored, so " 40 " reads as 40.
    const struct {
        const char *name;
        QString path;
        double clickatell; // -1: refused
        double kannel;
    } cases[] = {
        {"no file", ConfigFile::newPath(), 0, 0},
        {"none stored", file("", "<Url>http://k</Url>"), 0, 0},
        {"each its own", file("<Rate>2.5</Rate>", "<Rate> 40 </Rate>"), 2.5, 40},
        {"empty", file("<Rate></Rate>", "<Rate>1</Rate>"), 0, 1},
        {"not a number", file("<Rate>fast</Rate>", ""), -1, 0},
        {"zero", file("<Rate>0</Rate>", "<Rate>-3</Rate>"), -1, -1},
        {"too fast", file("<Rate>10001</Rate>", "<Rate>10000</Rate>"), -1, 10000},
        {"not well-formed", ConfigFile::write(kHead + "<plugins><CKL><Rate>3"), -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const GatewayConfig config(c.path);
        // Reads both gateways from the same file, so a bad value for one is seen not to affect the
        // other: with "fast" for Clickatell and nothing for Kannel, the first is refused and the
        // second gives 0.
        for (const auto &[code, expected] : {std::pair{ConfigNames::kPluginCode, c.clickatell},
                                             std::pair{ConfigNames::kKannelCode, c.kannel}}) {
            const Result<double> rate = config.readRate(code);
            EXPECT_EQ(rate.ok() ? rate.value() : -1, expected) << code.toStdString() << ": " << rate.message().toStdString();
            // A refused value must be reported with its place, such as <CKL><Rate>. A document
            // that is not well-formed fails as a whole, so that row is left out. The name is
            // wrapped in QByteArray to compare the text and not the pointers.
            if (!rate && expected == -1 && QByteArray(c.name) != "not well-formed") {
                EXPECT_TRUE(rate.message().contains(QStringLiteral("<%1><Rate>").arg(code))) << rate.message().toStdString();
            }
        }
    }
}

// Kannel's reports go to its ReportUrl, or to the default where none is given; the first
// gateway is asked instead and has none. Storing the account again keeps the address.
TEST(GatewayConfigTest, TheReportAddressIsKannelsOwnOrTheDefault)
{
    const QString own = QStringLiteral("http://192.0.2.5:8080/reports");
    // Blanks around the address are cut off, and an element holding only blanks counts as none.
    // The last row stores an address for Kannel but asks for the first gateway, which must get an
    // empty answer and not Kannel's.
    const struct {
        const char *name;
        QByteArray plugins;
        QString code;
        QString url;
    } cases[] = {
        {"no Kannel account", "", ConfigNames::kKannelCode, KannelSettings::kDefaultReportUrl},
        {"given", "<KNL><ReportUrl> " + own.toUtf8() + " </ReportUrl></KNL>", ConfigNames::kKannelCode, own},
        {"blank", "<KNL><ReportUrl> </ReportUrl></KNL>", ConfigNames::kKannelCode, KannelSettings::kDefaultReportUrl},
        {"the first gateway", "<KNL><ReportUrl>" + own.toUtf8() + "</ReportUrl></KNL>", ConfigNames::kPluginCode, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const GatewayConfig config(ConfigFile::write(kHead + "<plugins>" + c.plugins + "</plugins></CONFIG>\n"));
        EXPECT_EQ(config.readReportUrl(c.code), c.url);
    }
    // The method returns a plain string and no Result, so a broken document shows as an empty
    // address. It does not fall back to the default as a missing element does.
    EXPECT_TRUE(GatewayConfig(ConfigFile::write(kHead + "<plugins>")).readReportUrl(ConfigNames::kKannelCode).isEmpty());

    const GatewayConfig config(ConfigFile::write(kHead + "<plugins><KNL><ReportUrl>" + own.toUtf8()
                                                 + "</ReportUrl></KNL></plugins></CONFIG>\n"));
    // The four values stored here do not include the report address, so the store has to leave the
    // existing element as it found it.
    ASSERT_TRUE(config.storeKannel({QStringLiteral("http://127.0.0.1:13013/cgi-bin/sendsms"), QStringLiteral("kim"),
                                    QStringLiteral("pw"), QString()})
                    .ok());
    EXPECT_EQ(config.readReportUrl(ConfigNames::kKannelCode), own);
}
