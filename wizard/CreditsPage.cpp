/*
 * Looks the address up afresh at each call, reading the setting from the installation's file and
 * giving the built-in address whenever the configured one cannot be used.
 */
#include "wizard/CreditsPage.h"

#include "shared/InstallPath.h"

#include <QSettings>

QUrl CreditsPage::address(const QString &installDir)
{
    const QUrl fallback(QString::fromLatin1(kDefaultAddress));
    if (installDir.isEmpty())
        return fallback;
    const QSettings settings(settingsPath(installDir), QSettings::IniFormat);
    // A missing key gives an empty string and so an invalid QUrl, which the test below turns into
    // the fallback.
    const QUrl configured(settings.value(QStringLiteral("Wizard/CreditsUrl")).toString(), QUrl::StrictMode);
    const QString scheme = configured.scheme().toLower();
    if (!configured.isValid() || configured.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return fallback;
    return configured;
}

QString CreditsPage::settingsPath(const QString &installDir)
{
    return InstallFile(installDir, QStringLiteral("Plugins/CKL/clickatell.ini"));
}
