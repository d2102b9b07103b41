#pragma once

#include <QString>

// The data an installation starts with: a default Config.xml (never replacing one that holds
// anything), an empty Data/ folder (logging stays off until someone creates the log file) and
// the registry entry that tells every deliverable where the installation is.
class DefaultInstallation
{
public:
    // installDir is the installation directory: where the files go and what is published.
    explicit DefaultInstallation(const QString &installDir);

    // Creates Data/ (0755) and writes the default Config.xml (0644), whatever the umask, where there is none, an empty file or
    // a root element with nothing in it; any other Config.xml, readable or not, is kept. The check and the write
    // are one configuration cycle, so setups and stores running at once never add the
    // defaults twice. False, with errorString(), when a folder or the file cannot be made
    // (or something other than a file stands where Config.xml belongs).
    bool createFiles();
    // Publishes the installation directory as the value "Path" of the main product's section.
    // An installation inside the current user's home directory goes into the per-user store
    // only, whoever runs this; one anywhere else into the machine-wide store where that is
    // writable, else the per-user one. One inside another user's home is not published
    // (false): it belongs in that user's own store, so the user runs the setup.
    bool registerPath();
    // Withdraws the published path when it names this installation, from whichever store
    // holds it (a path naming another installation stays); true when none names it after.
    bool unregisterPath();

    QString errorString() const { return m_error; }

private:
    bool writeDefaultConfig(const QString &path);

    QString m_installDir;
    QString m_error;
};
