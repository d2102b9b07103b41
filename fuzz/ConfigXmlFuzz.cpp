// Config.xml from any bytes, in each variant of the parser: every read, the writes the
// wizard and the main program make, and Close. A file that cannot be used is never
// overwritten, the plug-in never writes, and whatever Close writes reads back as usable.

#include "fuzz/FuzzSandbox.h"

#include "shared/XmlConfigParser.h"

namespace {

using Variant = XmlConfigParser::Variant;

const QString kCode = QStringLiteral("CKL");
const QString kSecret = QStringLiteral("s3cr3t-pw");

void readEverything(XmlConfigParser &parser)
{
    parser.FindNamed(QStringLiteral("proxy"), parser.document().childNodes());
    parser.FindNamed(kCode, parser.document().childNodes());
    QString type, name, port, user, password;
    parser.GetProxy(type, name, port, user, password);
    QString apiId;
    parser.GetAccount(user, password, apiId);
    XmlConfigParser::TagList children;
    parser.GetTagChildren(kCode, children);
    parser.IsPluginConfigured(kCode);
    QString caption;
    parser.GetAccountCaption(kCode, caption);
    parser.GetPluginName(kCode, name);
    parser.GetUserEntry();
}

void writeSettings(XmlConfigParser &parser)
{
    parser.EnsureProxySection();
    parser.SetProxy(QStringLiteral("Yes"), QStringLiteral("proxy.example"), QStringLiteral("8080"),
                    QStringLiteral("someone"), kSecret);
    parser.EnsurePluginTag(kCode);
    parser.SetPluginValue(kCode, QStringLiteral("UserName"), QStringLiteral("someone"));
    parser.SetPluginValue(kCode, QStringLiteral("Password"), kSecret);
    parser.SetPluginValue(kCode, QStringLiteral("APIID"), QStringLiteral("123"));
    parser.SetUserEntry(QStringLiteral("Someone"));
}

void runCycle(Variant variant, const QByteArray &bytes)
{
    const QString path = FuzzSandbox::instance().writeFile(QStringLiteral("Config.xml"), bytes);
    XmlConfigParser parser(variant);
    parser.Init();
    FuzzSandbox::check(parser.Load(path), "an existing regular file did not load");
    const bool unreadable = parser.isUnreadable();
    FuzzSandbox::check(!parser.document().documentElement().isNull(), "a loaded document has no root");
    readEverything(parser);
    writeSettings(parser);
    readEverything(parser);
    const bool closed = parser.Close();

    const bool keepsFile = unreadable || variant == Variant::Plugin;
    if (keepsFile)
        FuzzSandbox::check(FuzzSandbox::readFile(path) == bytes, "the file was changed although it must be kept");
    if (variant == Variant::Plugin || !closed)
        return;
    FuzzSandbox::check(!unreadable, "Close succeeded on an unreadable file");
    XmlConfigParser again(Variant::Plugin);
    again.Init();
    again.Load(path);
    FuzzSandbox::check(!again.isUnreadable(), "what Close wrote cannot be read back");
    FuzzSandbox::check(bytes.contains(kSecret.toUtf8()) || !FuzzSandbox::readFile(path).contains(kSecret.toUtf8()),
                       "a password was written in the clear");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzSandbox::bytes(data, size);
    for (Variant variant : {Variant::MainProgram, Variant::Wizard, Variant::Plugin})
        runCycle(variant, bytes);
    return 0;
}
