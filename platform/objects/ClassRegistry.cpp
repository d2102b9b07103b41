/*
 * Finds the library that lists a class, scanning only on demand. find goes through the classes
 * gathered so far and asks readNext for more; readNext takes one library off the pending list,
 * first listing further folders when that list is empty, and readLibrary appends the classes of a
 * file that passes the trust check. The scan position and results are mutable members shared by
 * the const methods, so a later call goes on where the last one stopped.
 */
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
    // Text that does not parse gives a null QUuid; without the null test two unreadable ids would
    // count as equal.
    return !left.isNull() && left == QUuid::fromString(b);
}

} // namespace

ClassRegistry::ClassRegistry(const QString &installDir) : m_installDir(installDir)
{
}

std::optional<ClassEntry> ClassRegistry::find(const QString &progIdOrClassId) const
{
    const bool byClassId = isClassId(progIdOrClassId);
    const auto matches = [&](const ClassEntry &entry) {
        if (byClassId)
            return sameClassId(progIdOrClassId, entry.classId);
        return !entry.progId.isEmpty() && entry.progId.compare(progIdOrClassId, Qt::CaseInsensitive) == 0;
    };
    // Kept across the rounds, so after each readNext only the newly appended entries are compared.
    qsizetype next = 0;
    do {
        for (; next < m_classes.size(); ++next) {
            if (matches(m_classes.at(next)))
                return m_classes.at(next);
        }
    } while (readNext());
    return std::nullopt;
}

const QList<ClassEntry> &ClassRegistry::classes() const
{
    while (readNext()) {
    }
    return m_classes;
}

bool ClassRegistry::readNext() const
{
    while (m_unread.isEmpty()) {
        if (m_installDir.isEmpty() || m_foldersListed == objectFolders().size())
            return false;
        m_unread = LibraryFiles::below(QDir(m_installDir).absoluteFilePath(objectFolders().at(m_foldersListed++)));
    }
    readLibrary(m_unread.takeFirst());
    // True says that a library was taken off the list, not that it added classes; a refused one
    // counts too, and the callers simply ask again.
    return true;
}

void ClassRegistry::readLibrary(const QString &path) const
{
    const QString problem = FileTrust::libraryProblem(path, m_installDir);
    if (!problem.isEmpty()) {
        FileTrust::reportRefused(QStringLiteral("The object library"), path, problem);
        return;
    }
    m_classes.append(LibraryClasses::of(path));
}
