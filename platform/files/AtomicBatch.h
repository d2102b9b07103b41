#pragma once

#include "platform/files/AtomicFile.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

// Many files written whole or not at all, made durable together: each is written beside its
// target as AtomicFile writes it, and flushed to disk by a few threads of the batch while the
// next files are still being made; commit() waits for those flushes, then renames every
// file into place and syncs each folder once. So no target changes before its new content is
// on disk, the flushes overlap the work, and only the batch's own files are waited for (a
// flush of the whole file system would wait for every other program's writes too). Files
// may be added from several threads; commit() comes after the last add().
class AtomicBatch
{
public:
    AtomicBatch() = default;
    // Files added but never committed are removed; their targets stay as they were.
    ~AtomicBatch();
    AtomicBatch(const AtomicBatch &) = delete;
    AtomicBatch &operator=(const AtomicBatch &) = delete;

    // Writes bytes beside path for the commit; why it could not, empty on success.
    QString add(const QString &path, QByteArrayView bytes, std::optional<mode_t> newFileMode = std::nullopt);

    struct Failure {
        QString path;
        QString reason;
    };
    // Flushes every added file to disk and puts it in place; the files that could not be,
    // whose targets stay as they were.
    QList<Failure> commit();

private:
    // At most this many flushes wait on the disk at once: the file system joins flushes that
    // wait together into one write of its journal.
    static constexpr std::size_t kFlushers = 4;

    struct Entry {
        AtomicFile::Staged file;
        int flushError = 0; // the errno of the file's flush, 0 when it reached the disk
    };

    void startFlusher();
    void flushAdded();
    // Lets the flushers finish the files added and waits for them.
    void finishFlushes();

    std::mutex m_mutex;
    std::condition_variable m_added;
    QList<Entry> m_staged;
    qsizetype m_flushed = 0; // m_staged before this index is taken by a flusher
    bool m_closing = false;
    std::vector<std::thread> m_flushers;
    std::size_t m_starting = 0; // flushers being started by add()
};
