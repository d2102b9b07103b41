/*
 * Gives the tests the paths of the built libraries, which the build passes in as macros, and fills
 * scratch directories with copies or written files. The macros have to expand to string literals,
 * since QStringLiteral accepts nothing else.
 */
#include "tests/platform/objects/ObjectsTestTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ObjectsTestTree::root()
{
    return QStringLiteral(OBJECTS_TEST_TREE);
}

QString ObjectsTestTree::objectLibrary()
{
    return QStringLiteral(OBJECTS_TEST_LIBRARY);
}

QString ObjectsTestTree::notAFactory()
{
    return QStringLiteral(OBJECTS_TEST_NOTFACTORY);
}

QString ObjectsTestTree::unloadable()
{
    return QStringLiteral(OBJECTS_TEST_UNLOADABLE);
}

QString ObjectsTestTree::copyInto(const QString &file, const QString &dir, const QString &subdir)
{
    const QString target = QDir(dir).absoluteFilePath(subdir);
    QDir().mkpath(target);
    const QString copy = QDir(target).absoluteFilePath(QFileInfo(file).fileName());
    // QFile::copy does not overwrite: a file already at this path stays as it was.
    QFile::copy(file, copy);
    return copy;
}

QString ObjectsTestTree::writeFile(const QString &dir, const QString &subdir, const QString &name,
                                   const QByteArray &text)
{
    const QString target = QDir(dir).absoluteFilePath(subdir);
    QDir().mkpath(target);
    const QString path = QDir(target).absoluteFilePath(name);
    QFile file(path);
    // WriteOnly empties an existing file first, so one path can be reused with new content.
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}
