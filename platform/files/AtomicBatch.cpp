#include "platform/files/AtomicBatch.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <system_error>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The folders of the staged files, each opened once.
class Folders
{
public:
    explicit Folders(const QList<QString> &paths)
    {
        QSet<QString> seen;
        for (const QString &path : paths) {
            const QString folder = QFileInfo(path).absolutePath();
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

// Flushes the file named sibling to disk; the errno of a failure, 0 on success.
int flush(const QByteArray &sibling)
{
    const int fd = ::open(sibling.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // File systems that cannot sync (EINVAL) hold nothing unwritten to report.
    const int error = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    ::close(fd);
    return error;
}

} // namespace

AtomicBatch::~AtomicBatch()
{
    finishFlushes();
    for (const Entry &entry : std::as_const(m_staged))
        ::unlink(entry.file.sibling.constData());
}

QString AtomicBatch::add(const QString &path, QByteArrayView bytes, std::optional<mode_t> newFileMode)
{
    AtomicFile::Staged staged;
    const QString failure = AtomicFile::stage(path, bytes, &staged, newFileMode);
    if (failure.isEmpty()) {
        std::unique_lock lock(m_mutex);
        m_staged.append({staged});
        const bool start = m_flushers.size() + m_starting < kFlushers;
        m_starting += start ? 1 : 0;
        lock.unlock();
        m_added.notify_one();
        if (start)
            startFlusher();
    }
    return failure;
}

void AtomicBatch::startFlusher()
{
    // Started without the lock, which the other threads adding files and the flushers need
    // meanwhile: starting a thread maps its stack, which waits for the page faults of every
    // thread of the process. Without a thread of its own the file is flushed at the commit.
    std::thread flusher;
    try {
        flusher = std::thread(&AtomicBatch::flushAdded, this);
    } catch (const std::system_error &) {
    }
    const std::lock_guard lock(m_mutex);
    --m_starting;
    if (flusher.joinable())
        m_flushers.push_back(std::move(flusher));
}

void AtomicBatch::flushAdded()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_added.wait(lock, [this] { return m_closing || m_flushed < m_staged.size(); });
        if (m_flushed == m_staged.size())
            return;
        const qsizetype index = m_flushed++;
        const QByteArray sibling = m_staged[index].file.sibling;
        lock.unlock();
        const int error = flush(sibling);
        lock.lock();
        m_staged[index].flushError = error;
    }
}

void AtomicBatch::finishFlushes()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_added.notify_all();
    for (std::thread &flusher : m_flushers)
        flusher.join();
    m_flushers.clear();
    // What no flusher took (none could be started) is flushed here.
    flushAdded();
    m_closing = false;
}

QList<AtomicBatch::Failure> AtomicBatch::commit()
{
    finishFlushes();
    QList<Failure> failures;
    QList<QString> paths;
    for (const Entry &entry : std::as_const(m_staged))
        paths.append(entry.file.path);
    const Folders folders(paths);
    for (const Entry &entry : std::as_const(m_staged)) {
        if (entry.flushError != 0) {
            ::unlink(entry.file.sibling.constData());
            failures.append({entry.file.path, qt_error_string(entry.flushError)});
        } else if (const QString reason = AtomicFile::putInPlace(entry.file); !reason.isEmpty()) {
            failures.append({entry.file.path, reason});
        }
    }
    m_staged.clear();
    m_flushed = 0;
    folders.syncEntries();
    return failures;
}
