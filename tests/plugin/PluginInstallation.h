#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A temporary installation for the plug-in's tests: a directory registered as the
// installation path, with an empty Data/logger.vtr (so logging is on), the staged SMS
// component linked into Components/ and, on request, the staged plug-in into Plugins/CKL/.
class PluginInstallation
{
public:
    // Creates the directory and publishes it as the installation path.
    PluginInstallation();

    QString dir() const { return m_dir; }
    QString configPath() const;

    // Writes Config.xml as given.
    void writeConfig(const QByteArray &xml) const;
    // Writes a Config.xml whose CKL element holds these children, in this order.
    void writeAccount(const QString &user, const QString &password, const QString &apiId) const;
    void writeCklChildren(const QByteArray &children) const;

    // Links the staged gateway plug-in into Plugins/CKL/.
    void linkPlugin() const;
    // Links the staged Kannel plug-in into Plugins/KNL/.
    void linkKannelPlugin() const;
    // Takes the SMS component out of the installation.
    void removeComponent() const;

    // The messages of the log lines written so far, time stamp and " 0" code removed.
    QStringList logMessages() const;
    // The messages of the log lines in bytes, as logMessages gives them.
    static QStringList messagesOf(QByteArray bytes);
    // The raw bytes of the log file.
    QByteArray logBytes() const;
    void clearLog() const;

private:
    QString m_dir;
};
