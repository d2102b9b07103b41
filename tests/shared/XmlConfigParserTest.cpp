/*
 * Exercises the configuration parser through whole cycles: Init, Load, reads and changes in
 * memory, then Close, which writes the file. The main program and wizard variants hold the
 * ConfigMutex lock from Load until Close or destruction, while the plugin variant neither locks
 * nor writes. Most tests copy a fixture or write a small file, run a cycle through the load
 * helper, and then check the file's bytes, its elements or a second cycle. Later tests cover files
 * that must not be used or overwritten, failed writes, and cycles in several threads and
 * processes, including writers that are killed.
 */
#include "shared/XmlConfigParser.h"

#include "platform/protect/DataProtection.h"
#include "platform/sync/NamedMutex.h"
#include "tests/platform/sync/LockProbe.h"
#include "tests/shared/ConfigFixtures.h"
#include "tests/support/FullDisk.h"
#include "tests/support/FileModeProbe.h"
#include "tests/support/UnprivilegedRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

using namespace ConfigFixtures;
using Variant = XmlConfigParser::Variant;

namespace {

// Init must come before Load, or Load fails. The returned parser is an open cycle that may hold
// the configuration lock, so a test ends it with Close or by destroying it before the next one. In
// a chained call such as load(path)->Close() the temporary parser is destroyed at the end of the
// statement. EXPECT is used because ASSERT cannot leave a function that returns a value.
std::unique_ptr<XmlConfigParser> load(const QString &path, Variant variant = Variant::MainProgram)
{
    auto parser = std::make_unique<XmlConfigParser>(variant);
    EXPECT_TRUE(parser->Init());
    EXPECT_TRUE(parser->Load(path)) << qPrintable(path);
    return parser;
}

QDomElement rootOf(const QString &path)
{
    return parse(path).documentElement();
}

// Lists the child elements in document order; text and comments between them are skipped, so
// indentation does not affect the comparison.
QStringList childNames(const QDomElement &element)
{
    QStringList names;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names << child.nodeName();
    return names;
}

// The NamedMutex is built only to learn the path of its lock file and is not locked here, so the
// probe reports a lock that a parser holds.
bool configLockHeld()
{
    return isLockFileHeld(NamedMutex(QStringLiteral("ConfigMutex")).lockFilePath());
}

} // namespace

TEST(XmlConfigParserTest, MissingFileIsCreatedWholeWithANamespacedRoot)
{
    // The plugin variant is left out because its Close does not write a file.
    for (const Variant variant : {Variant::MainProgram, Variant::Wizard}) {
        const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
        auto parser = load(path, variant);
        EXPECT_FALSE(QFile::exists(path)) << "a cycle cut short after Load would leave an empty file";
        EXPECT_FALSE(parser->isUnreadable());
        ASSERT_TRUE(parser->Close());
        const QDomElement root = rootOf(path);
        EXPECT_EQ(root.nodeName(), QStringLiteral("CONFIG"));
        EXPECT_EQ(root.namespaceURI(), QStringLiteral("Vantiro Configuration Document"));
    }
}

TEST(XmlConfigParserTest, WizardRemembersTheAbsolutePath)
{
    const QString dir = TestEnvironment::makeTempDir();
    // A relative name is resolved against the working directory of the process, so that is set to
    // a known folder first.
    ASSERT_TRUE(QDir::setCurrent(dir));
    auto parser = load(QStringLiteral("Config.xml"), Variant::Wizard);
    EXPECT_EQ(parser->filePath(), dir + QStringLiteral("/Config.xml"));
}

TEST(XmlConfigParserTest, NothingWorksWithoutALoadedDocument)
{
    XmlConfigParser parser;
    // Load before Init fails even for a good file, which leaves this parser without a document for
    // the checks below.
    EXPECT_FALSE(parser.Load(copyFixture(QStringLiteral("full.xml")))) << "Load before Init";
    QString text = QStringLiteral("keep");
    XmlConfigParser::TagList tags;
    // The lambdas share text and tags by reference. An operation that wrote to text before
    // noticing that there is no document would break the check for "keep" after the loop.
    const std::vector<std::pair<const char *, std::function<bool()>>> operations = {
        {"FindNamed", [&] { return parser.FindNamed(QStringLiteral("CONFIG"), parser.document().childNodes()); }},
        {"EnsureProxySection", [&] { return parser.EnsureProxySection(); }},
        {"GetProxy", [&] { return parser.GetProxy(text, text, text, text, text); }},
        {"SetProxy", [&] { return parser.SetProxy(text, text, text, text, text); }},
        {"EnsurePluginTag", [&] { return parser.EnsurePluginTag(QStringLiteral("CKL")); }},
        {"SetPluginValue", [&] { return parser.SetPluginValue(QStringLiteral("CKL"), QStringLiteral("UserName"), text); }},
        {"GetTagChildren", [&] { return parser.GetTagChildren(QStringLiteral("CKL"), tags); }},
        {"IsPluginConfigured", [&] { return parser.IsPluginConfigured(QStringLiteral("CKL")); }},
        {"GetAccountCaption", [&] { return parser.GetAccountCaption(QStringLiteral("CKL"), text); }},
        {"GetPluginName", [&] { return parser.GetPluginName(QStringLiteral("CKL"), text); }},
        {"SetUserEntry", [&] { return parser.SetUserEntry(text); }},
        {"Close", [&] { return parser.Close(); }},
    };
    for (const auto &[name, operation] : operations)
        EXPECT_FALSE(operation()) << name;
    parser.GetAccount(text, text, text);
    EXPECT_EQ(text, QStringLiteral("keep"));
    // Without a document the entry is empty. With a document that has no user name it is
    // "Vantiro", so the two states can be told apart.
    EXPECT_EQ(parser.GetUserEntry(), QString());
}

TEST(XmlConfigParserTest, FindNamedSearchesDepthFirstInDocumentOrder)
{
    auto parser = load(copyFixture(QStringLiteral("early_ckl.xml")));
    const QDomNodeList top = parser->document().documentElement().childNodes();
    ASSERT_TRUE(parser->FindNamed(QStringLiteral("CKL"), top));
    EXPECT_EQ(parser->currentElement().parentNode().nodeName(), QStringLiteral("deep")) << "the nested one comes first";
    // A successful search makes its hit the current element, so passing that element's children
    // limits the next search to what lies below it. This is how a value of one plugin is found
    // without matching a namesake elsewhere.
    ASSERT_TRUE(parser->FindNamed(QStringLiteral("UserName"), parser->currentElement().childNodes()));
    EXPECT_EQ(parser->currentElement().text(), QStringLiteral("early"));
    ASSERT_TRUE(parser->FindNamed(QStringLiteral("CONFIG"), parser->document().childNodes()));
    EXPECT_EQ(parser->currentElement(), parser->document().documentElement());

    const QDomElement before = parser->currentElement();
    // A name in another case, an unknown name and an empty name all find nothing.
    for (const char *name : {"ckl", "Nope", ""})
        EXPECT_FALSE(parser->FindNamed(QString::fromLatin1(name), top)) << name;
    EXPECT_FALSE(parser->FindNamed(QStringLiteral("CKL"), QDomNodeList())) << "an empty list";
    EXPECT_EQ(parser->currentElement(), before) << "a failed search keeps the current element";
}

TEST(XmlConfigParserTest, StoredValuesComeBackAsStoredAndMissingOnesLeaveTheText)
{
    const QString path = copyFixture(QStringLiteral("full.xml"));
    auto wizard = load(path, Variant::Wizard);
    // The wizard writes the password first, because the fixture holds it as plain text and the
    // checks below need a protected one.
    ASSERT_TRUE(wizard->SetPluginValue(QStringLiteral("CKL"), QStringLiteral("Password"), QStringLiteral("account-pw")));
    ASSERT_TRUE(wizard->Close());

    auto parser = load(path, Variant::Plugin);
    QString stored;
    // storedValue hands out the text as it stands in the file, so the password comes back still
    // protected and the caller has to unprotect it. GetAccount, by contrast, returns the plain
    // password.
    ASSERT_TRUE(parser->storedValue(QStringLiteral("CKL"), QStringLiteral("Password"), &stored));
    EXPECT_TRUE(DataProtection::isProtected(stored)) << qPrintable(stored);
    EXPECT_EQ(DataProtection::unprotect(stored), QStringLiteral("account-pw"));
    ASSERT_TRUE(parser->storedValue(QStringLiteral("CKL"), QStringLiteral("UserName"), &stored));
    EXPECT_EQ(stored, QStringLiteral("abc"));
    QString untouched = QStringLiteral("kept");
    EXPECT_FALSE(parser->storedValue(QStringLiteral("CKL"), QStringLiteral("Nope"), &untouched));
    EXPECT_FALSE(parser->storedValue(QStringLiteral("Nope"), QStringLiteral("Password"), &untouched));
    EXPECT_EQ(untouched, QStringLiteral("kept"));

    // The variable was overwritten with the user name above, so the protected password is read
    // again for the expected list. The children are listed last to first, which puts APIID before
    // Password and UserName.
    ASSERT_TRUE(parser->storedValue(QStringLiteral("CKL"), QStringLiteral("Password"), &stored));
    XmlConfigParser::TagList children;
    ASSERT_TRUE(parser->storedChildren(QStringLiteral("CKL"), children));
    EXPECT_EQ(children, (XmlConfigParser::TagList{{"APIID", "3456"}, {"Password", stored}, {"UserName", "abc"}}));
    EXPECT_FALSE(parser->storedChildren(QStringLiteral("Nope"), children));
}

TEST(XmlConfigParserTest, PasswordsProtectedForAnotherUserReadAsEmpty)
{
    const QString path = copyFixture(QStringLiteral("full.xml"));
    auto wizard = load(path, Variant::Wizard);
    ASSERT_TRUE(wizard->SetProxy(QStringLiteral("Custom"), QStringLiteral("host"), QStringLiteral("8080"),
                                 QStringLiteral("pat"), QStringLiteral("proxy-pw")));
    ASSERT_TRUE(wizard->SetPluginValue(QStringLiteral("CKL"), QStringLiteral("Password"), QStringLiteral("account-pw")));
    ASSERT_TRUE(wizard->Close());

    // A new, empty configuration directory stands for another user: what was protected under the
    // old one can no longer be unprotected.
    qputenv("XDG_CONFIG_HOME", TestEnvironment::makeTempDir(QStringLiteral("other-user")).toLocal8Bit());
    auto parser = load(path);
    QStringList proxy(5);
    parser->GetProxy(proxy[0], proxy[1], proxy[2], proxy[3], proxy[4]);
    EXPECT_EQ(proxy, (QStringList{"Custom", "host", "8080", "pat", ""}));
    // The password starts as "keep" to show that one which cannot be unprotected is set to empty.
    // A missing password would leave the text alone.
    QString user, password = QStringLiteral("keep"), apiId;
    parser->GetAccount(user, password, apiId);
    EXPECT_EQ((QStringList{user, password, apiId}), (QStringList{"abc", "", "3456"}));
    XmlConfigParser::TagList tags;
    ASSERT_TRUE(parser->GetTagChildren(QStringLiteral("CKL"), tags));
    // Index 1 is the password because the three children are listed in reverse: APIID, Password,
    // UserName.
    EXPECT_EQ(tags.at(1), (QPair<QString, QString>{"Password", ""}));
    // All three values are present in the file, but a password that reads as empty makes the
    // plugin count as not configured.
    EXPECT_FALSE(parser->IsPluginConfigured(QStringLiteral("CKL")));
    // The variable belongs to the whole process, so the sandbox's own directory is put back for
    // the tests that follow.
    qputenv("XDG_CONFIG_HOME", TestEnvironment::userConfigDir().toLocal8Bit());
}

TEST(XmlConfigParserTest, EnsureProxySectionAppendsTheDefaultSection)
{
    const QString path = copyFixture(QStringLiteral("empty_apiid.xml"));
    auto parser = load(path);
    // False means that the section was not there and has just been added, not that the call
    // failed. The second call finds it and returns true.
    EXPECT_FALSE(parser->EnsureProxySection());
    EXPECT_TRUE(parser->EnsureProxySection());
    ASSERT_TRUE(parser->Close());

    const QDomElement root = rootOf(path);
    EXPECT_EQ(childNames(root), (QStringList{"plugins", "user", "proxy"}));
    const QDomElement proxy = root.lastChildElement();
    EXPECT_EQ(proxy.attribute(QStringLiteral("Type")), QStringLiteral("No"));
    EXPECT_EQ(childNames(proxy), (QStringList{"Name", "Port", "User", "Password"}));
    // The text "NULL" marks an empty value in the file. GetProxy turns it back into an empty
    // string.
    for (QDomElement child = proxy.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        EXPECT_EQ(child.text(), QStringLiteral("NULL"));
    EXPECT_TRUE(load(path)->EnsureProxySection());
}

TEST(XmlConfigParserTest, ProxyWithoutTypeDoesNotCount)
{
    const QString path = copyFixture(QStringLiteral("proxy_without_type.xml"));
    auto parser = load(path);
    // A proxy element without the Type attribute is not accepted as the section, so a new one is
    // appended and the old one stays beside it.
    EXPECT_FALSE(parser->EnsureProxySection());
    ASSERT_TRUE(parser->Close());
    EXPECT_EQ(childNames(rootOf(path)), (QStringList{"proxy", "proxy"}));
}

TEST(XmlConfigParserTest, GetProxyReadsEverySectionInTurn)
{
    struct Case {
        const char *fixture;
        QStringList expected; // type, name, port, user, password
    };
    // A document with no proxy section, such as no_children.xml, still makes GetProxy return true
    // and leaves the five strings as they were. Callers therefore see their own starting values
    // and cannot tell from the result that nothing was read.
    const Case cases[] = {
        {"full.xml", {"Custom", "proxy.example", "8080", "pat", "plain-proxy-secret"}},
        {"null_proxy.xml", {"IE", "", "", "", ""}},
        {"two_proxies.xml", {"No", "second", "1", "u1", "p2"}},
        {"no_children.xml", {"keep", "keep", "keep", "keep", "keep"}},
    };
    for (const Case &c : cases) {
        QStringList got(5, QStringLiteral("keep"));
        EXPECT_TRUE(load(copyFixture(QString::fromLatin1(c.fixture)))->GetProxy(got[0], got[1], got[2], got[3], got[4]));
        EXPECT_EQ(got, c.expected) << c.fixture;
    }
}

TEST(XmlConfigParserTest, SetProxyStoresProtectedPasswordAndNullForEmpty)
{
    const QString path = copyFixture(QStringLiteral("full.xml"));
    auto parser = load(path, Variant::Wizard);
    // The empty port is the case to watch: it is stored as "NULL" and must come back as an empty
    // string, not as the word.
    ASSERT_TRUE(parser->SetProxy(QStringLiteral("IE"), QStringLiteral("host"), QString(), QStringLiteral("me"),
                                 QStringLiteral("Proxy-Pass-42")));
    ASSERT_TRUE(parser->Close());

    const QByteArray raw = readBytes(path);
    EXPECT_FALSE(raw.contains("Proxy-Pass-42"));
    const QDomElement proxy = rootOf(path).firstChildElement(QStringLiteral("proxy"));
    EXPECT_EQ(proxy.attribute(QStringLiteral("Type")), QStringLiteral("IE"));
    EXPECT_EQ(proxy.firstChildElement(QStringLiteral("Port")).text(), QStringLiteral("NULL"));
    EXPECT_TRUE(DataProtection::isProtected(proxy.firstChildElement(QStringLiteral("Password")).text()));
    // Elements of the section that SetProxy does not know keep their text.
    EXPECT_EQ(proxy.firstChildElement(QStringLiteral("Extra")).text(), QStringLiteral("ignored"));

    QStringList got(5);
    load(path)->GetProxy(got[0], got[1], got[2], got[3], got[4]);
    EXPECT_EQ(got, (QStringList{"IE", "host", "", "me", "Proxy-Pass-42"}));
}

TEST(XmlConfigParserTest, SetProxyCreatesNothing)
{
    const QString path = copyFixture(QStringLiteral("empty_apiid.xml"));
    auto parser = load(path);
    // True is returned although there is no section to fill and none is made. A caller that needs
    // the values stored has to call EnsureProxySection first.
    EXPECT_TRUE(parser->SetProxy(QStringLiteral("Custom"), QStringLiteral("h"), QStringLiteral("1"), {}, {}));
    ASSERT_TRUE(parser->Close());
    EXPECT_EQ(childNames(rootOf(path)), (QStringList{"plugins", "user"}));
}

TEST(XmlConfigParserTest, AccountIsSavedInOrderWithProtectedPassword)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
    auto parser = load(path, Variant::Wizard);
    EXPECT_TRUE(parser->EnsurePluginTag(QStringLiteral("CKL")));
    // The second call finds the tag and adds no other one, as the single CKL below plugins shows.
    // Unlike EnsureProxySection, this method returns true both when it adds the tag and when it
    // finds it.
    EXPECT_TRUE(parser->EnsurePluginTag(QStringLiteral("CKL")));
    // Each key is missing at first and is appended, so the order of these calls becomes the order
    // of the elements in the file.
    for (const auto &[key, value] : {std::pair{"UserName", "abc"}, {"Password", "Account-Pass-7"}, {"APIID", "99"}})
        EXPECT_TRUE(parser->SetPluginValue(QStringLiteral("CKL"), QString::fromLatin1(key), QString::fromLatin1(value)));
    ASSERT_TRUE(parser->Close());

    EXPECT_FALSE(readBytes(path).contains("Account-Pass-7"));
    const QDomElement plugins = rootOf(path).firstChildElement(QStringLiteral("plugins"));
    EXPECT_EQ(childNames(plugins), QStringList{"CKL"});
    EXPECT_EQ(childNames(plugins.firstChildElement()), (QStringList{"UserName", "Password", "APIID"}));

    QString user, password, apiId;
    auto reader = load(path);
    reader->GetAccount(user, password, apiId);
    EXPECT_EQ((QStringList{user, password, apiId}), (QStringList{"abc", "Account-Pass-7", "99"}));
    EXPECT_TRUE(reader->IsPluginConfigured(QStringLiteral("CKL")));
}

TEST(XmlConfigParserTest, SetPluginValueAppendsAMissingKeyLast)
{
    const QString path = copyFixture(QStringLiteral("account_only.xml"));
    auto parser = load(path);
    // The fixture's plugin has Password and APIID but no UserName. The missing key goes after the
    // existing ones, while APIID is changed in its place: Password, APIID becomes Password, APIID,
    // UserName.
    EXPECT_TRUE(parser->SetPluginValue(QStringLiteral("CKL"), QStringLiteral("UserName"), QStringLiteral("abc")));
    EXPECT_TRUE(parser->SetPluginValue(QStringLiteral("CKL"), QStringLiteral("APIID"), QStringLiteral("5")));
    ASSERT_TRUE(parser->Close());
    const QDomElement ckl = rootOf(path).firstChildElement().firstChildElement();
    EXPECT_EQ(childNames(ckl), (QStringList{"Password", "APIID", "UserName"}));
    EXPECT_EQ(ckl.lastChildElement().text(), QStringLiteral("abc"));
    EXPECT_EQ(ckl.firstChildElement(QStringLiteral("APIID")).text(), QStringLiteral("5"));
}

TEST(XmlConfigParserTest, SetPluginValueWithoutThePluginWritesNothing)
{
    const QString path = copyFixture(QStringLiteral("null_proxy.xml"));
    auto parser = load(path);
    // With no CKL in the document the call returns true and changes nothing, so true does not
    // prove that the value was stored. EnsurePluginTag has to come first.
    EXPECT_TRUE(parser->SetPluginValue(QStringLiteral("CKL"), QStringLiteral("UserName"), QStringLiteral("abc")));
    ASSERT_TRUE(parser->Close());
    EXPECT_EQ(childNames(rootOf(path)), QStringList{"proxy"});

    EXPECT_FALSE(load(copyFixture(QStringLiteral("no_children.xml")))
                     ->SetPluginValue(QStringLiteral("CKL"), QStringLiteral("UserName"), QStringLiteral("abc")));
}

TEST(XmlConfigParserTest, FirstMatchInDocumentOrderWinsAtAnyDepth)
{
    const QString path = copyFixture(QStringLiteral("early_ckl.xml"));
    auto parser = load(path);
    QString user = QStringLiteral("keep"), password = QStringLiteral("keep"), apiId = QStringLiteral("keep");
    // The first CKL in the document holds only a user name. The search stops at it and does not
    // fill in the other two values from the later one, so they stay "keep".
    parser->GetAccount(user, password, apiId);
    EXPECT_EQ((QStringList{user, password, apiId}), (QStringList{"early", "keep", "keep"}));
    QString caption;
    EXPECT_TRUE(parser->GetAccountCaption(QStringLiteral("CKL"), caption));
    EXPECT_EQ(caption, QStringLiteral("early @ Clickatell"));
    // Writing follows the same rule as reading: the first match is changed and the later account
    // under plugins is left alone.
    EXPECT_TRUE(parser->SetPluginValue(QStringLiteral("CKL"), QStringLiteral("UserName"), QStringLiteral("changed")));
    ASSERT_TRUE(parser->Close());
    const QDomElement root = rootOf(path);
    EXPECT_EQ(root.firstChildElement().text(), QStringLiteral("changed"));
    // The text of an element joins the text of everything below it, so only the first four
    // characters are compared, which belong to the user name.
    EXPECT_EQ(root.firstChildElement(QStringLiteral("plugins")).text().left(4), QStringLiteral("late"));
}

TEST(XmlConfigParserTest, GetTagChildrenListsChildrenInReverseOrder)
{
    // The list starts with an entry to show that the method puts its results in front of what is
    // there. UserName goes in first, Password before it and APIID before that, which gives the
    // reverse order with "earlier" still last.
    XmlConfigParser::TagList tags{{QStringLiteral("earlier"), QStringLiteral("entry")}};
    EXPECT_TRUE(load(copyFixture(QStringLiteral("full.xml")))->GetTagChildren(QStringLiteral("CKL"), tags));
    const XmlConfigParser::TagList expected{{"APIID", "3456"},
                                            {"Password", "plain-account-secret"},
                                            {"UserName", "abc"},
                                            {"earlier", "entry"}};
    EXPECT_EQ(tags, expected);

    XmlConfigParser::TagList none;
    // A plugin without children and a plugin that is missing both give false and leave the list
    // untouched.
    EXPECT_FALSE(load(copyFixture(QStringLiteral("empty_ckl.xml")))->GetTagChildren(QStringLiteral("CKL"), none));
    EXPECT_FALSE(load(copyFixture(QStringLiteral("null_proxy.xml")))->GetTagChildren(QStringLiteral("CKL"), none));
    EXPECT_TRUE(none.isEmpty());
}

TEST(XmlConfigParserTest, PluginIsConfiguredOnlyWithEveryValueSet)
{
    // An empty value is enough for false. The early_ckl.xml case gives true although GetAccount
    // fills only the user name from the same fixture.
    const std::pair<const char *, bool> cases[] = {
        {"full.xml", true},       {"empty_apiid.xml", false}, {"empty_ckl.xml", false},
        {"null_proxy.xml", false}, {"early_ckl.xml", true},
    };
    for (const auto &[fixture, expected] : cases)
        EXPECT_EQ(load(copyFixture(QString::fromLatin1(fixture)))->IsPluginConfigured(QStringLiteral("CKL")), expected) << fixture;
}

TEST(XmlConfigParserTest, AccountCaptionJoinsUserAndDisplayName)
{
    // The caption is the user name, " @ " and the display name. A missing display name leaves "abc
    // @ " and still counts as found, but without a user name the call fails and the caller's text
    // is kept.
    const struct {
        const char *fixture;
        bool found;
        const char *caption;
    } cases[] = {
        {"full.xml", true, "abc @ Clickatell"},
        {"empty_apiid.xml", true, "abc @ "},
        {"account_only.xml", false, "keep"},
        {"no_children.xml", false, "keep"},
    };
    for (const auto &c : cases) {
        QString caption = QStringLiteral("keep");
        EXPECT_EQ(load(copyFixture(QString::fromLatin1(c.fixture)))->GetAccountCaption(QStringLiteral("CKL"), caption), c.found)
            << c.fixture;
        EXPECT_EQ(caption, QString::fromLatin1(c.caption)) << c.fixture;
    }
}

TEST(XmlConfigParserTest, PluginNameComesFromTheEntryWithTheCode)
{
    auto parser = load(copyFixture(QStringLiteral("full.xml")));
    QString name = QStringLiteral("keep");
    EXPECT_TRUE(parser->GetPluginName(QStringLiteral("XYZ"), name));
    EXPECT_EQ(name, QStringLiteral("Other"));
    // The failed lookup must leave the name from the previous call in place, so a caller has to
    // look at the result and not at the text.
    EXPECT_FALSE(parser->GetPluginName(QStringLiteral("ckl"), name)) << "codes match case-sensitively";
    EXPECT_EQ(name, QStringLiteral("Other"));
}

TEST(XmlConfigParserTest, UserEntryChangesOnlyAnExistingAttribute)
{
    // The value "Vantiro" is what GetUserEntry returns when the document has no user name.
    // SetUserEntry does not add the missing attribute: it returns false, and the default is read
    // again after the file is closed and loaded.
    const struct {
        const char *fixture;
        const char *before;
        bool set;
    } cases[] = {
        {"full.xml", "Alice", true},
        {"null_proxy.xml", "Vantiro", false},
        {"empty_ckl.xml", "Vantiro", false},
    };
    for (const auto &c : cases) {
        const QString path = copyFixture(QString::fromLatin1(c.fixture));
        auto parser = load(path);
        EXPECT_EQ(parser->GetUserEntry(), QString::fromLatin1(c.before)) << c.fixture;
        EXPECT_EQ(parser->SetUserEntry(QStringLiteral("Zoë")), c.set) << c.fixture;
        ASSERT_TRUE(parser->Close());
        EXPECT_EQ(load(path)->GetUserEntry(), c.set ? QStringLiteral("Zoë") : QString::fromLatin1(c.before)) << c.fixture;
        // empty_ckl.xml has a user element without a name, so it counts one even though setting
        // fails; null_proxy.xml has none and must not gain one. The count is case-sensitive, so
        // UserName elements are not included.
        EXPECT_EQ(readBytes(path).count("<user"), c.set || QByteArray(c.fixture) == "empty_ckl.xml" ? 1 : 0) << c.fixture;
    }
}

TEST(XmlConfigParserTest, UnknownContentIsWrittenBack)
{
    const QString path = copyFixture(QStringLiteral("full.xml"));
    ASSERT_TRUE(load(path)->Close());
    const QByteArray raw = readBytes(path);
    EXPECT_TRUE(raw.contains("<!-- kept as written -->"));
    const QDomElement unknown = rootOf(path).firstChildElement(QStringLiteral("unknown"));
    EXPECT_EQ(unknown.attribute(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(unknown.text(), QStringLiteral("kept as is"));
    EXPECT_EQ(rootOf(path).firstChildElement(QStringLiteral("pluginlist")).attribute(QStringLiteral("number")),
              QStringLiteral("1"));
}

TEST(XmlConfigParserTest, RewritingWritesBackWhatWasRead)
{
    // Files as users have them and as the system writes them (new elements below a root
    // with a default namespace, attributes the DOM keeps in no order); a cycle that changes
    // nothing, in this process or another, must leave each of them as the first one wrote it.
    const QString store = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
    writeBytes(store, "<CONFIG xmlns=\"Vantiro Configuration Document\"><x d=\"4\" a=\"1\" c=\"3\" b=\"2\"/></CONFIG>");
    {
        // The block ends this parser's life before the loop loads the same file again.
        auto parser = load(store);
        parser->EnsureProxySection();
        ASSERT_TRUE(parser->EnsurePluginTag(QStringLiteral("CKL")));
        ASSERT_TRUE(parser->SetPluginValue(QStringLiteral("CKL"), QStringLiteral("UserName"), QStringLiteral("u")));
        ASSERT_TRUE(parser->Close());
    }
    for (const QString &path : {copyFixture(QStringLiteral("full.xml")), copyFixture(QStringLiteral("cp1252.xml")),
                                copyFixture(QStringLiteral("utf16.xml")), store}) {
        const int declarations = readBytes(path).count("xmlns");
        ASSERT_TRUE(load(path)->Close());
        const QByteArray first = readBytes(path);
        // Elements added below a root with a default namespace must not each gain a declaration of
        // their own, which would make the file grow.
        EXPECT_EQ(first.count("xmlns"), declarations) << qPrintable(path);
        for (int cycle = 0; cycle < 100; ++cycle) {
            ASSERT_TRUE(load(path)->Close());
            ASSERT_EQ(readBytes(path), first) << qPrintable(path) << " after " << cycle + 1 << " more cycles";
        }
        // Qt seeds its hashes anew for each process, so attributes written in hash order could
        // look stable through the hundred cycles above and still change here.
        for (int cycle = 0; cycle < 3; ++cycle) {
            ASSERT_EQ(QProcess::execute(QStringLiteral(SHARED_TEST_HELPER), {QStringLiteral("rewrite"), path}), 0);
            ASSERT_EQ(readBytes(path), first) << qPrintable(path) << " after a cycle in another process";
        }
    }
}

TEST(XmlConfigParserTest, ACycleThatChangesNothingWritesNothing)
{
    // Written by hand: no indentation, attributes out of order; a write would change its bytes.
    const QString handWritten = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
    // The proxy already has a Type and the user already has a name, so EnsureProxySection and
    // SetUserEntry in the cycles below find what they need and have nothing to add.
    writeBytes(handWritten, "<CONFIG xmlns=\"Vantiro Configuration Document\"><proxy Type=\"No\"><Name>NULL</Name>"
                            "</proxy><user name=\"Bob\" a=\"1\"/><plugins><CKL><UserName>u</UserName></CKL></plugins>"
                            "</CONFIG>");
    const std::pair<const char *, std::function<void(XmlConfigParser &)>> cycles[] = {
        {"reads", [](XmlConfigParser &parser) {
             QString a, b, c, d, e;
             parser.EnsureProxySection();
             parser.GetProxy(a, b, c, d, e);
             parser.GetAccount(a, b, c);
             parser.GetUserEntry();
         }},
        {"a value set to what it is", [](XmlConfigParser &parser) { parser.SetUserEntry(parser.GetUserEntry()); }},
    };
    for (const QString &path : {copyFixture(QStringLiteral("full.xml")), handWritten}) {
        for (const auto &[name, cycle] : cycles) {
            SCOPED_TRACE(qPrintable(path + QStringLiteral(", ") + QLatin1StringView(name)));
            const QByteArray before = readBytes(path);
            struct stat old {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &old), 0);
            auto parser = load(path);
            cycle(*parser);
            EXPECT_TRUE(parser->Close()) << qPrintable(parser->errorString());
            struct stat now {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &now), 0);
            // Replacing a file gives it a new inode even when the bytes are the same, so this
            // catches a needless write that the comparison of the content would miss.
            EXPECT_EQ(now.st_ino, old.st_ino) << "the file was replaced";
            EXPECT_TRUE(readBytes(path) == before);
        }
    }
}

TEST(XmlConfigParserTest, AStoreThatTheReaderCouldNotReadBackIsRefused)
{
    const QString path = copyFixture(QStringLiteral("full.xml"));
    const QByteArray before = readBytes(path);
    auto parser = load(path);
    // The value alone is as long as the largest file allowed, so the document around it takes the
    // result over the limit. The change is accepted in memory, and the refusal comes at Close.
    ASSERT_TRUE(parser->SetUserEntry(QString(XmlConfigParser::kMaxFileSize, QLatin1Char('x'))));
    EXPECT_FALSE(parser->Close());
    EXPECT_TRUE(parser->errorString().contains(QStringLiteral("larger than %1 bytes").arg(XmlConfigParser::kMaxFileSize)))
        << qPrintable(parser->errorString());
    EXPECT_TRUE(readBytes(path) == before);
}

TEST(XmlConfigParserTest, LargeFileStaysReadableAfterAStore)
{
    // Many small elements: one added declaration each would carry the file past the limit.
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\">\n"
                       "  <user name=\"0\"/>\n";
    // Each line is 7 bytes long, so the loop adds 840,000 bytes.
    for (int i = 0; i < 120000; ++i)
        bytes += "  <v/>\n";
    bytes += "</CONFIG>\n";
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
    writeBytes(path, bytes);
    auto parser = load(path);
    ASSERT_TRUE(parser->SetUserEntry(QStringLiteral("1")));
    ASSERT_TRUE(parser->Close());
    // The name changes from "0" to "1", which has the same length, so only the three bytes of a
    // UTF-8 byte order mark may be added.
    EXPECT_LE(QFileInfo(path).size(), bytes.size() + 3) << "at most a byte order mark more";
    parser = load(path);
    EXPECT_FALSE(parser->isUnreadable()) << qPrintable(parser->errorString());
    EXPECT_EQ(parser->GetUserEntry(), QStringLiteral("1"));
}

TEST(XmlConfigParserTest, DeclaredEncodingIsKept)
{
    const QString path = copyFixture(QStringLiteral("latin1.xml"));
    auto parser = load(path);
    EXPECT_EQ(parser->GetUserEntry(), QStringLiteral("José"));
    ASSERT_TRUE(parser->SetUserEntry(QStringLiteral("Renée")));
    ASSERT_TRUE(parser->Close());
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the last "e" would become part of the number. The single byte e9 shows that the file was not
    // turned into UTF-8.
    EXPECT_TRUE(readBytes(path).contains("Ren\xe9" "e"));
    EXPECT_EQ(load(path)->GetUserEntry(), QStringLiteral("Renée"));
}

TEST(XmlConfigParserTest, NoTextIsLostToTheDeclaredEncoding)
{
    // A declared encoding that cannot be written, or that cannot carry a new value, gives
    // way to UTF-8 (and the declaration says so) instead of garbling the text.
    const struct {
        const char *fixture;
        const char *before;
        const char *after; // UTF-8; nullptr: leave the entry as it is
    } cases[] = {
        {"cp1252.xml", "José €", nullptr},
        {"cp1252.xml", "José €", "Zoë ≠ €"},
        {"latin1.xml", "José", "€ 5"},
        {"utf16.xml", "José", "€ 5"},
    };
    for (const auto &c : cases) {
        const QString path = copyFixture(QString::fromLatin1(c.fixture));
        auto parser = load(path);
        EXPECT_EQ(parser->GetUserEntry(), QString::fromUtf8(c.before)) << c.fixture;
        if (c.after) {
            ASSERT_TRUE(parser->SetUserEntry(QString::fromUtf8(c.after)));
        }
        ASSERT_TRUE(parser->Close()) << qPrintable(parser->errorString());
        // Reading the file again proves that the declaration and the bytes agree. For example, the
        // euro sign has no place in Latin-1, so that file must come back in an encoding that can
        // hold it.
        EXPECT_EQ(load(path)->GetUserEntry(), QString::fromUtf8(c.after ? c.after : c.before)) << c.fixture;
    }
}

TEST(XmlConfigParserTest, UnusableFilesAreReportedAndNeverOverwritten)
{
    QByteArray deep;
    for (int i = 0; i < 2000; ++i)
        deep += "<a>";
    // Each function puts one kind of unusable thing at the path it is given. The names are used in
    // the failure messages.
    const std::vector<std::pair<const char *, std::function<void(const QString &)>>> cases = {
        {"truncated", [](const QString &p) { writeBytes(p, readBytes(QStringLiteral(FIXTURE_DIR "/truncated.xml"))); }},
        {"binary", [](const QString &p) { writeBytes(p, readBytes(QStringLiteral(FIXTURE_DIR "/binary.bin"))); }},
        {"whitespace only", [](const QString &p) { writeBytes(p, readBytes(QStringLiteral(FIXTURE_DIR "/whitespace.xml"))); }},
        {"deeply nested", [&deep](const QString &p) { writeBytes(p, "<CONFIG>" + deep); }},
        {"too many attributes", [](const QString &p) {
             QByteArray root = "<CONFIG";
             for (int i = 0; i < 20000; ++i)
                 root += " a" + QByteArray::number(i) + "=\"\"";
             writeBytes(p, root + "/>");
         }},
        {"huge", [](const QString &p) {
             writeBytes(p, "<CONFIG/>");
             // Growing the file pads it with zero bytes, one byte past the limit, without building
             // the content in memory.
             QFile(p).resize(XmlConfigParser::kMaxFileSize + 1);
         }},
        {"directory", [](const QString &p) { QDir().mkpath(p); }},
        {"fifo", [](const QString &p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }},
    };
    for (const auto &[name, make] : cases) {
        const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
        make(path);
        // Only a regular file is read for comparison; reading a FIFO with no writer would block
        // and a directory has no bytes to read.
        const QByteArray before = QFileInfo(path).isFile() ? readBytes(path) : QByteArray();
        // Load succeeds even here for the main program, which goes on with default values. Only
        // isUnreadable and errorString tell the caller that the file was not used.
        auto parser = load(path);
        EXPECT_TRUE(parser->isUnreadable()) << name;
        EXPECT_FALSE(parser->errorString().isEmpty()) << name;
        EXPECT_EQ(parser->GetUserEntry(), QStringLiteral("Vantiro")) << name;
        EXPECT_FALSE(parser->EnsureProxySection()) << name;
        // Close must fail, since writing the default document would destroy whatever the user's
        // file still holds.
        EXPECT_FALSE(parser->Close()) << name;
        EXPECT_TRUE(parser->isUnreadable()) << name << ": still reported after Close";
        if (QFileInfo(path).isFile()) {
            EXPECT_EQ(readBytes(path), before) << name;
        }
    }
}

TEST(XmlConfigParserTest, EmptyFileIsUsed)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
    // A file of zero bytes is treated like a missing one, while a file with nothing but white
    // space counts as unreadable in the test above.
    writeBytes(path, QByteArray());
    auto parser = load(path);
    EXPECT_FALSE(parser->isUnreadable());
    EXPECT_FALSE(parser->EnsureProxySection());
    ASSERT_TRUE(parser->Close());
    EXPECT_EQ(childNames(rootOf(path)), QStringList{"proxy"});
}

TEST(XmlConfigParserTest, WizardLoadFailsWhereTheFileCannotBeMade)
{
    const QString dir = TestEnvironment::makeTempDir();
    writeBytes(dir + QStringLiteral("/plain"), "x");
    QDir().mkpath(dir + QStringLiteral("/folder/Config.xml"));
    // Three ways in which the file cannot be made: its folder is missing, its folder is a plain
    // file, and its own name is taken by a directory.
    for (const QString &path : {dir + QStringLiteral("/missing/Config.xml"), dir + QStringLiteral("/plain/Config.xml"),
                                dir + QStringLiteral("/folder/Config.xml")}) {
        XmlConfigParser parser(Variant::Wizard);
        parser.Init();
        EXPECT_FALSE(parser.Load(path)) << qPrintable(path);
        EXPECT_FALSE(parser.errorString().isEmpty());
        // The caller gets false and may not call Close, so Load itself has to let go of the lock
        // on this path.
        EXPECT_FALSE(configLockHeld()) << "a failed Load keeps no lock";
    }
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/missing")));
}

TEST(XmlConfigParserTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    const QString missingDir = TestEnvironment::makeTempDir() + QStringLiteral("/missing/Config.xml");
    // Unlike the wizard, the main program gets past Load when the folder is missing, and the error
    // appears at Close.
    auto parser = load(missingDir);
    EXPECT_FALSE(parser->Close());
    EXPECT_FALSE(parser->errorString().isEmpty());

    // A value XML cannot carry would make the file unreadable: it is refused at Close.
    const QString path = copyFixture(QStringLiteral("full.xml"));
    const QByteArray before = readBytes(path);
    parser = load(path);
    // XML 1.0 does not allow the character U+0001 even in escaped form, so the document could not
    // be read again. SetUserEntry takes the value, and the check happens when the file is to be
    // written.
    ASSERT_TRUE(parser->SetUserEntry(QStringLiteral("bad\x01name")));
    EXPECT_FALSE(parser->Close());
    EXPECT_EQ(readBytes(path), before);
}

TEST(XmlConfigParserTest, AFullDiskIsReportedAndLeavesTheOldFile)
{
    const QByteArray old = readBytes(QStringLiteral(FIXTURE_DIR "/full.xml"));
    for (const FullDisk::Kind disk : FullDisk::kinds()) {
        SCOPED_TRACE(FullDisk::name(disk));
        // The first function prepares the folder and the second runs the cycle and returns its
        // error. An empty string means that Close succeeded, which then fails the check of the
        // message.
        const FullDisk::Outcome outcome = FullDisk::run(
            disk, [&](const QString &folder) { writeBytes(folder + QStringLiteral("/Config.xml"), old); },
            [](const QString &folder) {
                XmlConfigParser parser;
                parser.Init();
                parser.Load(folder + QStringLiteral("/Config.xml"));
                parser.SetUserEntry(QStringLiteral("changed"));
                return parser.Close() ? QString() : parser.errorString();
            });
        EXPECT_TRUE(outcome.error.contains(QStringLiteral("Config.xml could not be written")))
            << qPrintable(outcome.error);
        // Config.xml must be the sole file left, so a partly written temporary file has to be
        // removed after the failure.
        EXPECT_EQ(outcome.files.keys(), QStringList{"Config.xml"});
        EXPECT_TRUE(outcome.files.value(QStringLiteral("Config.xml")) == old) << "the old file changed";
    }
}

// What an installation's Config.xml the user cannot write becomes: the file stays as it
// is, and every cycle of this user reads and writes a copy of the user's own, made from the
// installation's file by the first write.
TEST(XmlConfigParserTest, ReadOnlyFileIsNotReplaced)
{
    // Permission bits do not stop root, so the checks mean something only for an ordinary user. A
    // true result ends the test at this point.
    if (UnprivilegedRun::elsewhere())
        return;
    const QByteArray installed =
        "<?xml version=\"1.0\"?>\n<CONFIG xmlns=\"Vantiro Configuration Document\"><user name=\"Shop\"/></CONFIG>\n";
    // In the second case the file itself may be written, but a new file cannot be created beside
    // it to take its place, so it has to be handled like a read-only one.
    const struct {
        const char *what;
        QFile::Permissions file;
        QFile::Permissions folder;
    } cases[] = {
        {"a read-only file", QFile::ReadOwner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner},
        {"a read-only folder", QFile::ReadOwner | QFile::WriteOwner, QFile::ReadOwner | QFile::ExeOwner},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = TestEnvironment::makeTempDir();
        const QString path = dir + QStringLiteral("/Config.xml");
        writeBytes(path, installed);
        QFile::setPermissions(path, c.file);
        QFile::setPermissions(dir, c.folder);
        // The full path is repeated below VirtualStore: /tmp/a/Config.xml has its copy at
        // VirtualStore/tmp/a/Config.xml. Files of the same name from different folders therefore
        // do not collide.
        const QString copy = TestEnvironment::userConfigDir() + QStringLiteral("/Corvisk/VirtualStore") + path;

        auto parser = load(path, Variant::Plugin);
        EXPECT_EQ(parser->GetUserEntry(), QStringLiteral("Shop"));
        parser->Close();
        parser = load(path);
        EXPECT_EQ(parser->GetUserEntry(), QStringLiteral("Shop")) << "read from the installation's file";
        ASSERT_TRUE(parser->SetUserEntry(QStringLiteral("Mine")));
        EXPECT_EQ(parser->filePath(), copy);
        EXPECT_TRUE(parser->Close()) << parser->errorString().toStdString();
        EXPECT_EQ(readBytes(path), installed);
        // The copy can hold account data, so both the file and its folder are open to this user
        // alone.
        EXPECT_EQ(FileModeProbe::of(copy), 0600u);
        EXPECT_EQ(FileModeProbe::of(QFileInfo(copy).path()), 0700u);
        for (const Variant variant : {Variant::MainProgram, Variant::Wizard, Variant::Plugin}) {
            parser = load(path, variant);
            EXPECT_EQ(parser->GetUserEntry(), QStringLiteral("Mine")) << "read from the copy";
            // In the assignment at the top of the loop, the new load runs before the old parser is
            // destroyed. Ending the cycle here lets go of its lock first.
            parser.reset();
        }
        // Files in a folder without write permission cannot be deleted, so the permission is given
        // back for the clean-up.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// A link in the file's place is neither read nor followed by a write, and a file another
// user could have planted or changed is not used; nothing is written either way.
TEST(XmlConfigParserTest, AFileAnotherUserCouldHavePlantedIsNotUsed)
{
    const QByteArray planted = "<CONFIG><user name=\"planted\"/></CONFIG>";
    const struct {
        const char *what;
        // Each function gets the path of Config.xml, which does not exist at that moment, and the
        // path of a target file that holds the planted document.
        std::function<void(const QString &, const QString &)> plant; // (Config.xml, a target)
        const char *reason;
        bool needsRoot;
    } cases[] = {
        {"a link", [](const QString &path, const QString &target) { QFile::link(target, path); }, "symbolic link", false},
        {"a dangling link",
         [](const QString &path, const QString &target) {
             QFile::remove(target);
             QFile::link(target, path);
         },
         "symbolic link", false},
        {"group-writable",
         [&](const QString &path, const QString &) {
             writeBytes(path, planted);
             ::chmod(QFile::encodeName(path).constData(), 0664);
         },
         "other users may write", false},
        {"world-writable",
         [&](const QString &path, const QString &) {
             writeBytes(path, planted);
             ::chmod(QFile::encodeName(path).constData(), 0646);
         },
         "other users may write", false},
        {"another user's",
         [&](const QString &path, const QString &) {
             writeBytes(path, planted);
             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
         },
         "another user", true},
    };
    for (const auto &c : cases) {
        // Only root can give a file to another user, so this case is passed over otherwise and the
        // rest still run.
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        SCOPED_TRACE(c.what);
        const QString dir = TestEnvironment::makeTempDir();
        const QString path = dir + QStringLiteral("/Config.xml");
        const QString target = dir + QStringLiteral("/target.xml");
        writeBytes(target, planted);
        // The same bytes, read from a file that may be used, first: having read them before
        // spares no check of the file that stands at the path now.
        writeBytes(path, planted);
        ASSERT_EQ(load(path, Variant::Plugin)->GetUserEntry(), QStringLiteral("planted"));
        // A link cannot be made where a file exists, and a file rewritten in place would keep its
        // old mode, so the path is cleared before the case is set up.
        QFile::remove(path);
        c.plant(path, target);
        const QByteArray targetBefore = readBytes(target);
        for (const Variant variant : {Variant::MainProgram, Variant::Wizard, Variant::Plugin}) {
            XmlConfigParser parser(variant);
            parser.Init();
            // A variant may refuse the path outright, which is as good as reporting it: nothing
            // was read. The checks below are for a Load that succeeds with default values.
            if (!parser.Load(path))
                continue;
            EXPECT_TRUE(parser.isUnreadable());
            EXPECT_NE(parser.GetUserEntry(), QStringLiteral("planted"));
            EXPECT_TRUE(parser.errorString().contains(path)) << parser.errorString().toStdString();
            EXPECT_TRUE(parser.errorString().contains(QLatin1String(c.reason))) << parser.errorString().toStdString();
            parser.SetUserEntry(QStringLiteral("x"));
            parser.Close();
        }
        EXPECT_EQ(readBytes(target), targetBefore);
        // The path is a link afterwards exactly in the two link cases, so a write did not put a
        // regular file in its place.
        EXPECT_EQ(QFileInfo(path).isSymLink(), QByteArray(c.what).contains("link"));
    }
}

// Every cycle reads what the file holds now: a change that keeps the file's size and
// times, as a second write within one tick of the file system's clock does, is seen too.
TEST(XmlConfigParserTest, EachCycleReadsTheFileAsItIsNow)
{
    for (const Variant variant : {Variant::Plugin, Variant::MainProgram}) {
        const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
        writeBytes(path, "<CONFIG><user name=\"aaaa\"/></CONFIG>");
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        EXPECT_EQ(load(path, variant)->GetUserEntry(), QStringLiteral("aaaa"));
        // The second read gives a parser that keeps documents the chance to use a kept one, so the
        // change below is tested against it.
        EXPECT_EQ(load(path, variant)->GetUserEntry(), QStringLiteral("aaaa"));
        writeBytes(path, "<CONFIG><user name=\"bbbb\"/></CONFIG>");
        // Both names have four letters, so the size is equal, and putting the old times back
        // leaves just the content to tell the versions apart.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        EXPECT_EQ(load(path, variant)->GetUserEntry(), QStringLiteral("bbbb"));
    }
}

// Documents read from the same bytes are each the cycle's own: what one cycle changes
// without writing it never shows in the next.
TEST(XmlConfigParserTest, WhatACycleChangesStaysInThatCycle)
{
    const QString path = copyFixture(QStringLiteral("empty_apiid.xml"));
    for (const Variant variant : {Variant::Plugin, Variant::MainProgram, Variant::Plugin}) {
        auto parser = load(path, variant);
        EXPECT_EQ(parser->GetUserEntry(), QStringLiteral("Bob"));
        EXPECT_FALSE(parser->EnsureProxySection());
        EXPECT_TRUE(parser->SetUserEntry(QStringLiteral("changed")));
        // There is no Close: the parser is destroyed at the end of each turn and its changes must
        // go with it. The next turn then has to read "Bob" again, whichever variant came before.
        EXPECT_TRUE(parser->SetPluginValue(QStringLiteral("CKL"), QStringLiteral("UserName"), QStringLiteral("changed")));
    }
    QString user = QStringLiteral("none");
    QString password;
    QString apiId;
    load(path, Variant::Plugin)->GetAccount(user, password, apiId);
    EXPECT_NE(user, QStringLiteral("changed"));

    // Elements handed out are the cycle's own too; the current element stays the one found.
    for (const Variant variant : {Variant::Plugin, Variant::MainProgram}) {
        {
            auto parser = load(path, variant);
            EXPECT_EQ(parser->GetUserEntry(), QStringLiteral("Bob"));
            QDomElement found = parser->currentElement();
            ASSERT_EQ(found.nodeName(), QStringLiteral("user"));
            // A QDomElement is a handle to the node and not a copy, so this changes the parser's
            // own document, and the next read gives "Eve".
            found.setAttribute(QStringLiteral("name"), QStringLiteral("Eve"));
            EXPECT_EQ(parser->GetUserEntry(), QStringLiteral("Eve"));
        }
        // The parser is gone after this statement, but the document handle keeps the tree alive.
        // The element added to it must not reach the document that a later cycle gets.
        QDomDocument document = load(path, variant)->document();
        document.documentElement().appendChild(document.createElement(QStringLiteral("added")));
    }
    auto after = load(path, Variant::Plugin);
    EXPECT_EQ(after->GetUserEntry(), QStringLiteral("Bob"));
    EXPECT_TRUE(after->document().documentElement().firstChildElement(QStringLiteral("added")).isNull());
}

// Cycles in several threads read one kept document at once, each changing only its own.
TEST(XmlConfigParserTest, CyclesInSeveralThreadsReadTheSameDocument)
{
    const QString path = copyFixture(QStringLiteral("full.xml"));
    // One load before the threads start, so that a document for these bytes can already be kept
    // when they all read.
    load(path, Variant::Plugin);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int cycle = 0; cycle < 25; ++cycle) {
                XmlConfigParser parser(Variant::Plugin);
                parser.Init();
                parser.Load(path);
                XmlConfigParser::TagList tags;
                parser.GetTagChildren(QStringLiteral("CKL"), tags);
                // The fixture has the user Alice and three children in CKL. Failures are counted
                // in an atomic and checked once after the threads have joined.
                if (parser.GetUserEntry() != QStringLiteral("Alice") || tags.size() != 3)
                    ++wrong;
                // About half of the cycles change their document while others read, shifted by the
                // thread number so that the threads do not all do so in the same turn.
                if ((cycle + t) % 2 == 0)
                    parser.SetUserEntry(QStringLiteral("thread"));
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(XmlConfigParserTest, ANewFileIsPrivateWhateverTheUmask)
{
    // A umask of 0 removes no permission bits, so the mode 0600 below must come from the parser
    // itself.
    const FileModeProbe::Umask open(0);
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
    auto parser = load(path);
    EXPECT_TRUE(parser->Close());
    EXPECT_EQ(FileModeProbe::of(path), 0600u);
}

TEST(XmlConfigParserTest, PluginCopyNeverWritesOrLocks)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
    auto parser = load(path, Variant::Plugin);
    EXPECT_FALSE(configLockHeld());
    EXPECT_FALSE(parser->EnsureProxySection());
    // Close returns true for the plugin although the added proxy section is dropped, so the result
    // says nothing about a write in this variant.
    EXPECT_TRUE(parser->Close());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(XmlConfigParserTest, CycleHoldsTheConfigLockUntilItEnds)
{
    const QString path = copyFixture(QStringLiteral("full.xml"));
    auto parser = load(path);
    EXPECT_TRUE(configLockHeld());
    parser->Close();
    EXPECT_FALSE(configLockHeld());
    // This is the state after the finished cycle, against which the abandoned one below is
    // compared.
    const QByteArray written = readBytes(path);

    parser = load(path, Variant::Wizard);
    EXPECT_TRUE(configLockHeld());
    parser->SetUserEntry(QStringLiteral("discarded"));
    // Destroying the parser is the way to give up a cycle: the lock is released and the changed
    // user entry is lost.
    parser.reset();
    EXPECT_FALSE(configLockHeld()) << "destroyed without Close";
    EXPECT_EQ(readBytes(path), written) << "nothing written without Close";
}

TEST(XmlConfigParserTest, ConcurrentCyclesLoseNoChanges)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
    writeBytes(path, "<CONFIG xmlns=\"Vantiro Configuration Document\"><user name=\"0\"/></CONFIG>");
    constexpr int kCycles = 25;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int p = 0; p < 3; ++p) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QStringLiteral(SHARED_TEST_HELPER),
                                {QStringLiteral("count"), path, QString::number(kCycles)});
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&path, t] {
            for (int i = 0; i < kCycles; ++i) {
                XmlConfigParser parser(t % 2 ? Variant::Wizard : Variant::MainProgram);
                parser.Init();
                parser.Load(path);
                // Reading the number and storing it one higher is correct only because the lock is
                // held from Load to Close. Without it two writers could read the same number and
                // one step would be lost.
                parser.SetUserEntry(QString::number(parser.GetUserEntry().toInt() + 1));
                parser.Close();
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (auto &process : processes) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().constData();
    }
    // Three processes and three threads with 25 cycles each must bring the number from 0 to 150.
    EXPECT_EQ(load(path)->GetUserEntry(), QString::number(6 * kCycles));
}

// A writer killed at a random moment, whether it was creating the file or replacing it,
// leaves either no file, the file as it was, or the file as one of its cycles made it:
// never an empty or torn one, and never a lock that stops the next cycle.
TEST(XmlConfigParserTest, WriterKilledAtAnyMomentLeavesTheOldOrTheNewFile)
{
    constexpr int kRounds = 16;
    const struct
    {
        // The "store" command starts with no file, so a kill can hit its creation; "count" starts
        // with a file at 0, so a kill hits a replacement.
        const char *name;
        const char *command;
        bool startsMissing;
    } cases[] = {{"first write", "store", true}, {"later writes", "count", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/Config.xml");
        if (!c.startsMissing)
            writeBytes(path, "<CONFIG xmlns=\"Vantiro Configuration Document\"><user name=\"0\"/></CONFIG>");
        int last = 0;
        // The wait before the kill is 10 + (7 * round) % 60 milliseconds: 10 in round 0, 66 in
        // round 8, and 13 in round 9, where it wraps around.
        for (int round = 0; round < kRounds; ++round) {
            QProcess writer;
            // The cycle count is set far higher than the short wait allows, so the writer is still
            // busy when it is killed.
            writer.start(QStringLiteral(SHARED_TEST_HELPER), {QLatin1String(c.command), path, QStringLiteral("100000")});
            ASSERT_TRUE(writer.waitForStarted());
            // Spread over the helper's start and its first cycles.
            std::this_thread::sleep_for(std::chrono::milliseconds(10 + 7 * round % 60));
            ::kill(pid_t(writer.processId()), SIGKILL);
            ASSERT_TRUE(writer.waitForFinished(10000));
            // No file is a valid result only as long as none has ever been there; a replacement
            // must not leave a gap in which the old one is gone.
            if (!QFile::exists(path)) {
                EXPECT_TRUE(c.startsMissing) << "the old file went away";
                continue;
            }
            ASSERT_FALSE(parse(path).isNull()) << "round " << round << ": " << readBytes(path).left(200).constData();
            if (!c.startsMissing) {
                const int count = load(path)->GetUserEntry().toInt();
                // A kill before the new file is in place leaves the old number, so equal is
                // allowed. A smaller one would mean that a completed write was lost.
                EXPECT_GE(count, last) << "round " << round << ": a finished cycle was undone";
                last = count;
            }
        }
        auto parser = load(path, Variant::Wizard);
        // The documents made by "store" have no user element, so SetUserEntry fails there and the
        // second condition allows it.
        EXPECT_TRUE(parser->SetUserEntry(QStringLiteral("after")) || c.startsMissing);
        EXPECT_TRUE(parser->Close()) << "the lock of a killed writer stops no one";
    }
}

TEST(XmlConfigParserTest, InvalidElementNamesAreRefused)
{
    const QString path = copyFixture(QStringLiteral("full.xml"));
    auto parser = load(path);
    // A name with a space or an angle bracket is not valid in XML. It is refused before it reaches
    // the document, so the cycle can still be closed and the file still parses.
    EXPECT_FALSE(parser->EnsurePluginTag(QStringLiteral("bad name")));
    EXPECT_FALSE(parser->SetPluginValue(QStringLiteral("CKL"), QStringLiteral("<key>"), QStringLiteral("v")));
    EXPECT_TRUE(parser->Close());
    EXPECT_FALSE(parse(path).isNull());
}
