#pragma once

#include "tests/shared/RegistryFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QString>

// An installation directory in the sandbox, published in the registry, whose gsm.xml is a
// copy of a fixture (or missing).
class RecipientInstallation
{
public:
    explicit RecipientInstallation(const QString &gsmXml = QStringLiteral(VANTIRO_SOURCE_DIR
                                                                           "/tests/messaging/dialogs/fixtures/gsm.xml"))
        : m_dir(TestEnvironment::makeTempDir(QStringLiteral("install")))
    {
        if (!gsmXml.isEmpty())
            QFile::copy(gsmXml, m_dir + QStringLiteral("/gsm.xml"));
        RegistryFixture::setInstallPath(QStringLiteral("Vantiro"), m_dir);
    }

    QString dir() const { return m_dir; }

private:
    QString m_dir;
};
