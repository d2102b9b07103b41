#include "platform/objects/ClassRegistry.h"

#include "platform/files/FileTrust.h"
#include "platform/objects/LibraryLock.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace {

const QStringList &objectFolders()
{
    static const QStringList folders{QStringLiteral("Plugins"), QStringLiteral("Controls"),
                                     QStringLiteral("Components")};
    return folders;
}

bool isClassId(const QString &text)
{
    return text.startsWith(QLatin1Char('{'));
}

bool sameClassId(const QString &a, const QString &b)
{
    const QUuid left = QUuid::fromString(a);
    return !left.isNull() && left == QUuid::fromString(b);
}

} // namespace

ClassRegistry::ClassRegistry(const QString &installDir) : m_installDir(installDir)
{
    if (installDir.isEmpty())
        return;
    const QDir root(installDir);
    for (const QString &folder : objectFolders())
        scanFolder(root.absoluteFilePath(folder));
}

std::optional<ClassEntry> ClassRegistry::find(const QString &progIdOrClassId) const
{
    const bool byClassId = isClassId(progIdOrClassId);
    const auto found = std::find_if(m_classes.cbegin(), m_classes.cend(), [&](const ClassEntry &entry) {
        if (byClassId)
            return sameClassId(progIdOrClassId, entry.classId);
        return !entry.progId.isEmpty() && entry.progId.compare(progIdOrClassId, Qt::CaseInsensitive) == 0;
    });
    if (found == m_classes.cend())
        return std::nullopt;
    return *found;
}

void ClassRegistry::scanFolder(const QString &folder)
{
    QStringList libraries;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QLibrary::isLibrary(path))
            libraries.append(path);
    }
    libraries.sort();
    for (const QString &path : std::as_const(libraries))
        readLibrary(path);
}

void ClassRegistry::readLibrary(const QString &path)
{
    const QString problem = FileTrust::libraryProblem(path, m_installDir);
    if (!problem.isEmpty()) {
        FileTrust::reportRefused(QStringLiteral("The object library"), path, problem);
        return;
    }
    // QPluginLoader reads the metadata from the file itself; nothing is loaded until
    // instance() or load() is called.
    const LibraryLock lock;
    const QPluginLoader loader(path);
    const QJsonArray classes = loader.metaData().value(QLatin1String("MetaData")).toObject()
                                   .value(QLatin1String("Classes")).toArray();
    const QString libraryPath = QFileInfo(path).absoluteFilePath();
    for (const QJsonValue &value : classes) {
        const QJsonObject object = value.toObject();
        ClassEntry entry{object.value(QLatin1String("ProgID")).toString(),
                         object.value(QLatin1String("CLSID")).toString(), libraryPath};
        if (!entry.progId.isEmpty() || !entry.classId.isEmpty())
            m_classes.append(entry);
    }
}
