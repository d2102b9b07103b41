#pragma once

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>

// Installation entries in the sandbox's machine-wide registry store.
namespace RegistryFixture {

inline QString machineStore()
{
    return TestEnvironment::machineConfigDir() + QStringLiteral("/Corvisk/Tamsel.ini");
}

inline QString userStore()
{
    return TestEnvironment::userConfigDir() + QStringLiteral("/Corvisk/Tamsel.ini");
}

// Stores value as the "Path" of product's section.
inline void setInstallPath(const QString &product, const QVariant &value)
{
    QSettings store(machineStore(), QSettings::IniFormat);
    store.setValue(product + QStringLiteral("/2.0/Application/Path"), value);
    store.sync();
}

// Makes a configuration directory unusable for any store (a file where the folder belongs).
inline void block(const QString &dir)
{
    QDir(dir).removeRecursively();
    QFile file(dir);
    file.open(QIODevice::WriteOnly);
}

} // namespace RegistryFixture
