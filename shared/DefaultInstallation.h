#pragma once

#include <QString>

// The data an installation starts with: a default Config.xml (never replacing an existing
// one), an empty Data/ folder (logging stays off until someone creates the log file) and
// the registry entry that tells every deliverable where the installation is.
class DefaultInstallation
{
public:
    // installDir is where the files go; registeredPath is the directory to publish (they
    // differ only when installing into a staging root).
    DefaultInstallation(const QString &installDir, const QString &registeredPath);

    // Creates Data/ and writes Config.xml where there is none; an existing Config.xml is
    // kept as it is. False, with errorString(), when a folder or the file cannot be made
    // (or something other than a file stands where Config.xml belongs).
    bool createFiles();
    // Publishes the installation path as the value "Path" of the main product's section.
    bool registerPath();

    QString errorString() const { return m_error; }

private:
    bool writeDefaultConfig(const QString &path);

    QString m_installDir;
    QString m_registeredPath;
    QString m_error;
};
