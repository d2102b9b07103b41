#pragma once

#include <QString>

// Where the installation lives. The installer stores the directory as the value "Path" of
// "SOFTWARE\Corvisk\Tamsel\<product>\2.0\Application"; every lookup reads it afresh.

inline constexpr char16_t kProductName[] = u"Vantiro";
// The product key under which the wizard's log file is found.
inline constexpr char16_t kWizardLogProductName[] = u"Dunmere";
inline constexpr char16_t kProductVersion[] = u"2.0";
// The section below the product's key, and its value that holds the directory.
inline constexpr char16_t kInstallSection[] = u"Application";
inline constexpr char16_t kInstallPathValue[] = u"Path";

// What one lookup of the stored installation directory found, for callers that treat a
// missing registry, a missing product entry and an empty value differently.
struct InstallPathLookup {
    bool registryOpened = false; // the family key could be opened
    bool productFound = false;   // and the product's key below it
    bool entryFound = false;     // and its "Application" section
    QString path;                // the stored value; empty when missing or unreadable
};
InstallPathLookup LookUpInstallPath(const QString &product = QString::fromUtf16(kProductName));

// The stored installation directory of product, unchanged; the empty string when any key
// level or the value is missing (or unreadable).
QString GetInstallPath(const QString &product = QString::fromUtf16(kProductName));

// The send job's lookup: as GetInstallPath for the main product, but when the registry or
// the product's key cannot be opened the result is the built-in default installation
// directory. A missing "Path" value still gives the empty string.
QString GetInstallPathOrDefault();

// The built-in default installation directory (set when the system is built).
QString DefaultInstallDir();

// A file below the installation directory: installDir + "/" + relativeName.
QString InstallFile(const QString &installDir, const QString &relativeName);
