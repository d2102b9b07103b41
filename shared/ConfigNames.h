#pragma once

#include <QString>

// The words the configuration document is written in, for every deliverable that reads or
// writes it: the file below the installation directory, its root, the gateway plug-in's
// account and the proxy settings.
namespace ConfigNames {

// The file, below the installation directory.
inline const QString kFileName = QStringLiteral("Config.xml");
inline const QString kRoot = QStringLiteral("CONFIG");

// The gateway plug-in's code: the element that holds its account.
inline const QString kPluginCode = QStringLiteral("CKL");
inline const QString kUserName = QStringLiteral("UserName");
// Stored protected; the readers hand it back opened.
inline const QString kPassword = QStringLiteral("Password");
inline const QString kApiId = QStringLiteral("APIID");

// The Kannel plug-in's element and the values beside its UserName and Password.
inline const QString kKannelCode = QStringLiteral("KNL");
inline const QString kUrl = QStringLiteral("Url");
inline const QString kFrom = QStringLiteral("From");
inline const QString kSmsc = QStringLiteral("Smsc");
// Beside either plug-in's account: the messages a second its bulk sends go at.
inline const QString kRate = QStringLiteral("Rate");
inline const QString kReportUrl = QStringLiteral("ReportUrl");

// The plug-ins' settings under kPlugins; the list of installed plug-ins, each entry with
// its code and its name as text.
inline const QString kPlugins = QStringLiteral("plugins");
inline const QString kPluginList = QStringLiteral("pluginlist");
inline const QString kPluginEntry = QStringLiteral("plugin");
inline const QString kPluginCodeAttribute = QStringLiteral("code");
// The attribute of kPluginList that names the plug-in code messages go through; kPluginCode
// where it is missing.
inline const QString kGatewayAttribute = QStringLiteral("gateway");
// The names pluginlist shows for the two plug-ins.
inline const QString kClickatellName = QStringLiteral("Clickatell");
inline const QString kKannelName = QStringLiteral("Kannel");

// The sender's name: the attribute kUserNameAttribute of the element kUser, kDefaultSender
// when there is none.
inline const QString kUser = QStringLiteral("user");
inline const QString kUserNameAttribute = QStringLiteral("name");
inline const QString kDefaultSender = QStringLiteral("Vantiro");

// The proxy element, its attribute and children; a missing value is written as kNull.
inline const QString kProxy = QStringLiteral("proxy");
inline const QString kProxyType = QStringLiteral("Type");
inline const QString kProxyName = QStringLiteral("Name");
inline const QString kProxyPort = QStringLiteral("Port");
inline const QString kProxyUser = QStringLiteral("User");
inline const QString kProxyPassword = kPassword;
inline const QString kNull = QStringLiteral("NULL");

} // namespace ConfigNames
