#include "platform/objects/ClassRegistry.h"

#include "platform/files/FileTrust.h"
#include "platform/objects/LibraryClasses.h"
#include "platform/objects/LibraryFiles.h"

#include <QDir>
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
    for (const QString &path : LibraryFiles::below(folder))
        readLibrary(path);
}

void ClassRegistry::readLibrary(const QString &path)
{
    const QString problem = FileTrust::libraryProblem(path, m_installDir);
    if (!problem.isEmpty()) {
        FileTrust::reportRefused(QStringLiteral("The object library"), path, problem);
        return;
    }
    m_classes.append(LibraryClasses::of(path));
}
