/*
 * Tests how ProxySettings::fromConfig turns the proxy section of a configuration file into
 * settings. A test writes a small XML document through ConfigFile, loads the settings from its
 * path and compares the fields, and reads the file's bytes again where a rewrite or its absence
 * matters. Three outcomes are kept apart: a present section replaces defaults value by value, a
 * missing one gives empty values and is added to the file, and an unreadable file leaves the
 * defaults with no proxy in use.
 */
#include "gateway/ProxySettings.h"

#include "tests/gateway/ConfigFile.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The proxy text is pasted in unescaped, so it must be well-formed XML by itself; an empty
// argument gives a document without the section. The user element after it lets a test see whether
// the rest of the file survives a rewrite.
QByteArray config(const QByteArray &proxy)
{
    return "<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">" + proxy +
           "<user name=\"Vantiro\"/></CONFIG>\n";
}

} // namespace

TEST(ProxySettingsTest, SectionValuesReplaceOnlyTheDefaultsTheyGive)
{
    struct Case {
        const char *name;
        QByteArray proxy;
        bool useProxy;
        const char *host;
        const char *port;
        const char *user;
        const char *password;
    };
    // An element that is left out keeps its default, while one that is present replaces it even
    // when empty: "type in another case" gives no Port and keeps 8080, "empty values" has an empty
    // Port and gets "". The text NULL counts as empty, and a type of No still lets the host be
    // read.
    const Case cases[] = {
        {"custom without a host", "<proxy Type=\"Custom\"><Port>3128</Port></proxy>", true, "192.168.0.1", "3128", "", ""},
        {"no proxy, all NULL",
         "<proxy Type=\"No\"><Name>NULL</Name><Port>NULL</Port><User>NULL</User><Password>NULL</Password></proxy>",
         false, "", "", "", ""},
        {"every value given",
         "<proxy Type=\"IE\"><Name>proxy.example</Name><Port>8000</Port><User>ann</User><Password>pw</Password></proxy>",
         true, "proxy.example", "8000", "ann", "pw"},
        {"type in another case", "<proxy Type=\"nO\"><Name>proxy.example</Name></proxy>", false, "proxy.example",
         "8080", "", ""},
        {"empty values", "<proxy Type=\"Custom\"><Name></Name><Port/></proxy>", true, "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProxySettings settings = ProxySettings::fromConfig(ConfigFile::write(config(c.proxy)));
        EXPECT_EQ(settings.useProxy, c.useProxy);
        EXPECT_EQ(settings.host, QString::fromLatin1(c.host));
        EXPECT_EQ(settings.port, QString::fromLatin1(c.port));
        EXPECT_EQ(settings.user, QString::fromLatin1(c.user));
        EXPECT_EQ(settings.password, QString::fromLatin1(c.password));
        // InitProxy tells an absent text from an empty one; each goes as present.
        for (const QString &text : {settings.host, settings.port, settings.user, settings.password})
            EXPECT_FALSE(text.isNull());
    }
}

TEST(ProxySettingsTest, AMissingSectionIsCreatedAsNoProxyAndWrittenBack)
{
    const QString path = ConfigFile::write(config(""));
    const ProxySettings settings = ProxySettings::fromConfig(path);
    EXPECT_FALSE(settings.useProxy);
    EXPECT_EQ(settings.host, QString());
    EXPECT_EQ(settings.port, QString());
    const QByteArray written = ConfigFile::bytes(path);
    EXPECT_TRUE(written.contains("Type=\"No\"")) << written.toStdString();
    EXPECT_TRUE(written.contains("name=\"Vantiro\"")) << written.toStdString();
}

// Nothing can be read: the defaults hold, and a file that exists is left as it was.
TEST(ProxySettingsTest, UnreadableOrMissingConfigurationKeepsTheDefaults)
{
    // Neither element is closed, so the document cannot be parsed. Its type and name differ from
    // the defaults and would show up if half-read content were used.
    const QByteArray broken = "<CONFIG><proxy Type=\"Custom\"><Name>x</Name>";
    const QString brokenPath = ConfigFile::write(broken);
    for (const QString &path : {brokenPath, QString()}) {
        SCOPED_TRACE(path.toStdString());
        const ProxySettings settings = ProxySettings::fromConfig(path);
        EXPECT_FALSE(settings.useProxy);
        EXPECT_EQ(settings.host, QStringLiteral("192.168.0.1"));
        EXPECT_EQ(settings.port, QStringLiteral("8080"));
        EXPECT_TRUE(settings.user.isEmpty());
        EXPECT_TRUE(settings.password.isEmpty());
    }
    EXPECT_EQ(ConfigFile::bytes(brokenPath), broken);
}
