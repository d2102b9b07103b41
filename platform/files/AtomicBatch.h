#pragma once

#include "platform/files/AtomicFile.h"

#include <QList>
#include <QString>

#include <mutex>
#include <sys/types.h>

// Many files written whole or not at all, made durable together: each is written beside its
// target as AtomicFile writes it, but the flush to disk waits for commit(), which syncs each
// file system holding them once, then renames every file into place and syncs each folder
// once. So a batch of small files costs one flush instead of one per file, and no target
// changes before its new content is on disk. Files may be added from several threads.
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
    std::mutex m_mutex;
    QList<AtomicFile::Staged> m_staged;
};
