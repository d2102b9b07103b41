#pragma once

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QString>

// Small helpers for tests that work on configuration and log files.
namespace ConfigFixtures {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A fresh Config.xml holding the fixture file's bytes; returns its path.
inline QString copyFixture(const QString &name)
{
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("config")) + QStringLiteral("/Config.xml");
    writeBytes(path, readBytes(QStringLiteral(FIXTURE_DIR "/") + name));
    return path;
}

// The file as a namespace-aware document (null when it does not parse).
inline QDomDocument parse(const QString &path)
{
    QDomDocument document;
    if (!document.setContent(readBytes(path), true))
        return QDomDocument();
    return document;
}

} // namespace ConfigFixtures
