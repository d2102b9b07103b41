/*
 * Writes the account's user name, password and API ID into the installation's configuration file
 * through one XmlConfigParser, which is loaded, changed and then closed.
 */
#include "cli/AccountStore.h"

#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"

using namespace ConfigNames;

// `error` must point to a string; it is written on failure and left alone on success.
bool AccountStore::store(const QString &installDir, const QString &user, const QString &password,
                         const QString &apiId, QString *error)
{
    const QString path = InstallFile(installDir, kFileName);
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    if (!parser.Init() || !parser.Load(path) || parser.isUnreadable()) {
        *error = QStringLiteral("%1 cannot be used: %2").arg(path, parser.errorString());
        return false;
    }
    // The chain stops at the first step that fails, and Close() is then not called.
    const bool stored = parser.EnsurePluginTag(kPluginCode)
                        && parser.SetPluginValue(kPluginCode, kUserName, user)
                        && parser.SetPluginValue(kPluginCode, kPassword, password)
                        && parser.SetPluginValue(kPluginCode, kApiId, apiId);
    if (!stored || !parser.Close()) {
        *error = QStringLiteral("The account could not be stored in %1: %2").arg(path, parser.errorString());
        return false;
    }
    return true;
}
