#include "shared/InstallPath.h"

#include "shared/AppRegistryKey.h"

namespace {

const QString kSection = QStringLiteral("Application");
const QString kValue = QStringLiteral("Path");

// The lookup itself; fallback is the result when the family or product key cannot be
// opened.
QString lookUp(const QString &product, const QString &fallback)
{
    AppRegistryKey key;
    if (!key.OpenFamilyKey())
        return fallback;
    if (!key.OpenProductKey(product, QString::fromUtf16(kProductVersion)))
        return fallback;
    QString path;
    if (key.OpenSection(kSection))
        path = key.ReadString(kValue);
    key.CloseSection();
    return path;
}

} // namespace

QString GetInstallPath(const QString &product)
{
    return lookUp(product, QString());
}

QString GetInstallPathOrDefault()
{
    return lookUp(QString::fromUtf16(kProductName), DefaultInstallDir());
}

QString DefaultInstallDir()
{
    return QStringLiteral(VANTIRO_DEFAULT_INSTALL_DIR);
}

QString InstallFile(const QString &installDir, const QString &relativeName)
{
    return installDir + QLatin1Char('/') + relativeName;
}
