/*
 * Finds an installation directory in the registry by opening the family key, the product key and
 * the section in turn, giving up when the product cannot be reached. The other lookups reduce that
 * result to a path.
 */
#include "shared/InstallPath.h"

#include "shared/AppRegistryKey.h"

InstallPathLookup LookUpInstallPath(const QString &product)
{
    InstallPathLookup found;
    AppRegistryKey key;
    found.registryOpened = key.OpenFamilyKey();
    found.productFound = found.registryOpened && key.OpenProductKey(product, QString::fromUtf16(kProductVersion));
    if (!found.productFound)
        return found;
    found.entryFound = key.OpenSection(QString::fromUtf16(kInstallSection)) != nullptr;
    if (found.entryFound)
        found.path = key.ReadString(QString::fromUtf16(kInstallPathValue));
    key.CloseSection();
    return found;
}

QString GetInstallPath(const QString &product)
{
    return LookUpInstallPath(product).path;
}

QString GetInstallPathOrDefault()
{
    const InstallPathLookup found = LookUpInstallPath();
    return found.productFound ? found.path : DefaultInstallDir();
}

QString DefaultInstallDir()
{
    return QStringLiteral(VANTIRO_DEFAULT_INSTALL_DIR);
}

QString InstallFile(const QString &installDir, const QString &relativeName)
{
    // The parts are joined as they are: "/opt/app/" and "a.txt" give "/opt/app//a.txt".
    return installDir + QLatin1Char('/') + relativeName;
}
