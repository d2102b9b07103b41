#pragma once

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Config.xml files of the gateway part's tests, each in a fresh folder.
namespace ConfigFile {

// The path of a Config.xml that does not exist yet.
inline QString newPath()
{
    return TestEnvironment::makeTempDir(QStringLiteral("config")) + QStringLiteral("/Config.xml");
}

// A Config.xml holding bytes; its path.
inline QString write(const QByteArray &bytes)
{
    const QString path = newPath();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The file's bytes; empty when it cannot be read.
inline QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace ConfigFile
