#pragma once

#include <QString>

// A failure the plug-in finds itself, before or without the gateway: what goes into the log
// and what GetLastError reports for it afterwards.
struct PluginFailure
{
    int number = 0;      // the plug-in's own error number
    QString description; // the reason, as the user is told it
    QString logLine;     // the line written to the log
};

// The plug-in's own error numbers, apart from the gateway's and the component's.
namespace PluginErrors {
constexpr int ProxyNotSet = 2001;
constexpr int ConfigReader = 2002;
constexpr int ConfigLoad = 2003;
constexpr int NoAccount = 2004;
constexpr int NoCountryCode = 2005;
constexpr int NoNetworkCode = 2006;
constexpr int BadCountryCode = 2007;
constexpr int BadNetworkCode = 2008;
constexpr int BadImageData = 2009;
constexpr int PictureTextTooLong = 2010;
constexpr int UnknownMessageType = 2011;
constexpr int PictureTextNotLatin1 = 2012;
constexpr int PasswordUnreadable = 2013;
constexpr int NoRecipient = 2014;
constexpr int AddressRefused = 2015;
constexpr int RecipientRefused = 2016;
} // namespace PluginErrors
