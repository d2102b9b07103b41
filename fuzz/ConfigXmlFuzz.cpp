// Config.xml from any bytes, in each variant of the parser: every read, the writes the
// wizard and the main program make, and Close. A file that cannot be used is never
// overwritten, the plug-in never writes, and whatever Close writes reads back as usable,
// with the same values.

#include "fuzz/FuzzSandbox.h"

#include "shared/XmlConfigParser.h"

namespace {

using Variant = XmlConfigParser::Variant;

const QString kCode = QStringLiteral("CKL");
const QString kSecret = QStringLiteral("s3cr3t-pw");

// Every value the reads give, in one text, so that two documents can be compared by what
// the system sees of them.
QString readEverything(XmlConfigParser &parser)
{
    QStringList seen;
    seen << QString::number(parser.FindNamed(QStringLiteral("proxy"), parser.document().childNodes()));
    seen << QString::number(parser.FindNamed(kCode, parser.document().childNodes()));
    QString type, name, port, user, password;
    seen << QString::number(parser.GetProxy(type, name, port, user, password));
    seen << type << name << port << user << password;
    QString userName, accountPassword, apiId;
    parser.GetAccount(userName, accountPassword, apiId);
    seen << userName << accountPassword << apiId;
    XmlConfigParser::TagList children;
    seen << QString::number(parser.GetTagChildren(kCode, children));
    for (const auto &[tag, value] : children)
        seen << tag << value;
    seen << QString::number(parser.IsPluginConfigured(kCode));
    QString caption;
    seen << QString::number(parser.GetAccountCaption(kCode, caption)) << caption;
    QString displayName;
    seen << QString::number(parser.GetPluginName(kCode, displayName)) << displayName;
    seen << parser.GetUserEntry();
    return seen.join(QLatin1Char('|'));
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
    const QString written = readEverything(parser);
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
    FuzzSandbox::check(readEverything(again) == written, "the values read back differ from those written");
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
