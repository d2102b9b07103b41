#include "platform/files/AtomicBatch.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The folders of the staged files, each opened once.
class Folders
{
public:
    explicit Folders(const QList<AtomicFile::Staged> &staged)
    {
        QSet<QString> seen;
        for (const AtomicFile::Staged &file : staged) {
            const QString folder = QFileInfo(file.path).absolutePath();
            if (seen.contains(folder))
                continue;
            seen.insert(folder);
            m_folders.append({folder, ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)});
        }
    }

    ~Folders()
    {
        for (const Folder &folder : m_folders) {
            if (folder.fd >= 0)
                ::close(folder.fd);
        }
    }

    Folders(const Folders &) = delete;
    Folders &operator=(const Folders &) = delete;

    // Flushes the file system of every folder; the errno of the first failure by folder.
    QHash<QString, int> syncFileSystems() const
    {
        QHash<QString, int> failed;
        for (const Folder &folder : m_folders) {
            if (folder.fd < 0 || ::syncfs(folder.fd) != 0)
                failed.insert(folder.path, errno);
        }
        return failed;
    }

    // Flushes each folder's entries, so that the renames into it last.
    void syncEntries() const
    {
        for (const Folder &folder : m_folders) {
            if (folder.fd >= 0)
                ::fsync(folder.fd);
        }
    }

private:
    struct Folder {
        QString path;
        int fd;
    };
    QList<Folder> m_folders;
};

} // namespace

AtomicBatch::~AtomicBatch()
{
    for (const AtomicFile::Staged &file : m_staged)
        ::unlink(file.sibling.constData());
}

QString AtomicBatch::add(const QString &path, QByteArrayView bytes, std::optional<mode_t> newFileMode)
{
    AtomicFile::Staged staged;
    const QString failure = AtomicFile::stage(path, bytes, &staged, newFileMode);
    if (failure.isEmpty()) {
        const std::lock_guard lock(m_mutex);
        m_staged.append(staged);
    }
    return failure;
}

QList<AtomicBatch::Failure> AtomicBatch::commit()
{
    const std::lock_guard lock(m_mutex);
    QList<Failure> failures;
    const Folders folders(m_staged);
    const QHash<QString, int> unsynced = folders.syncFileSystems();
    for (const AtomicFile::Staged &file : std::as_const(m_staged)) {
        const auto failed = unsynced.constFind(QFileInfo(file.path).absolutePath());
        if (failed != unsynced.cend()) {
            ::unlink(file.sibling.constData());
            failures.append({file.path, qt_error_string(*failed)});
        } else if (const QString reason = AtomicFile::putInPlace(file); !reason.isEmpty()) {
            failures.append({file.path, reason});
        }
    }
    m_staged.clear();
    folders.syncEntries();
    return failures;
}
