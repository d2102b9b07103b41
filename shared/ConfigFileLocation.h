#pragma once

#include <QString>

// Where a cycle on the configuration file at a path reads and writes.
//
// Where this user may replace the file (an existing file that is writable in a writable
// folder, or a missing one in a writable folder), both are the path itself. Where the file
// or its existing folder is not writable (the package's /opt/vantiro/Config.xml, for an
// ordinary user), the cycle works on the user's own copy instead, as a per-user virtual
// store does: the copy is read when there is one and the installation's file until then,
// and writes go to the copy, so that the first write makes it from what was read. The copy
// is <XDG_CONFIG_HOME>/Corvisk/VirtualStore/ followed by the file's absolute path, so every
// installation has its own. A path whose folder does not exist is used as it is, and so is
// every path where the user has no configuration folder.
class ConfigFileLocation
{
public:
    static ConfigFileLocation of(const QString &path);

    // The user's copy of the file at path; empty without a configuration folder.
    static QString userCopyOf(const QString &path);

    QString readPath() const { return m_readPath; }
    QString writePath() const { return m_writePath; }

private:
    QString m_readPath;
    QString m_writePath;
};
