#include "cli/AccountStore.h"

#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

namespace {

const QString kPluginCode = QStringLiteral("CKL");

} // namespace

bool AccountStore::store(const QString &installDir, const QString &user, const QString &password,
                         const QString &apiId, QString *error)
{
    const QString path = InstallFile(installDir, QStringLiteral("Config.xml"));
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    if (!parser.Init() || !parser.Load(path) || parser.isUnreadable()) {
        *error = QStringLiteral("%1 cannot be used: %2").arg(path, parser.errorString());
        return false;
    }
    const bool stored = parser.EnsurePluginTag(kPluginCode)
                        && parser.SetPluginValue(kPluginCode, QStringLiteral("UserName"), user)
                        && parser.SetPluginValue(kPluginCode, QStringLiteral("Password"), password)
                        && parser.SetPluginValue(kPluginCode, QStringLiteral("APIID"), apiId);
    if (!stored || !parser.Close()) {
        *error = QStringLiteral("The account could not be stored in %1: %2").arg(path, parser.errorString());
        return false;
    }
    return true;
}
