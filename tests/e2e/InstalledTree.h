#pragma once

#include <QByteArray>
#include <QString>

// The build installed with `cmake --install` into a fresh folder of the test sandbox: the
// install step writes its Config.xml and Data/ and publishes it as the installation path in
// the sandbox's private registry, so everything the test runs finds this tree.
class InstalledTree
{
public:
    // Installs; installed() says whether it worked, installOutput() what cmake printed.
    InstalledTree();

    bool installed() const { return m_installed; }
    QByteArray installOutput() const { return m_output; }
    QString dir() const { return m_dir; }
    // An installed program of bin/.
    QString program(const QString &name) const;
    QString configPath() const;
    QByteArray configBytes() const;

    // Creates an empty Data/logger.vtr, which switches the log on.
    bool enableLog() const;
    QByteArray logBytes() const;
    // Switches the wizard's own log on: its registry entry names this tree, and its file
    // (that entry directly followed by logger.dmr) exists.
    bool enableWizardLog() const;
    QByteArray wizardLogBytes() const;
    // Stores a gateway account in Config.xml as the wizard does (the password protected).
    bool storeAccount(const QString &user, const QString &password, const QString &apiId) const;

private:
    QString m_dir;
    QByteArray m_output;
    bool m_installed = false;
};
