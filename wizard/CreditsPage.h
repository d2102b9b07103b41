#pragma once

#include <QString>
#include <QUrl>

// The page where a user buys more gateway credits: the setting Wizard/CreditsUrl of
// Plugins/CKL/clickatell.ini in the installation, else the gateway's public purchase page.
// Only http and https addresses are taken from the setting.
class CreditsPage
{
public:
    static constexpr const char *kDefaultAddress = "https://www.clickatell.com/pricing-and-coverage/";

    static QUrl address(const QString &installDir);
    // The settings file below installDir.
    static QString settingsPath(const QString &installDir);
};
