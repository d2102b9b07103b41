#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

// Copies the outbox's write-ahead log into the database file on a thread of its own, so that
// a sender does not wait for the two syncs to disk each copy takes (tens of milliseconds on a
// busy disk). It takes the place of SQLite's automatic checkpoint on the sender's connection:
// once the log has grown to its usual size, each commit asks the thread to copy it, and the
// thread copies round after round, each round what the sender added during the one before,
// until the sender pauses and it has caught up; the sender's next commit then starts the log
// afresh. A sender that writes faster than the copies catch up copies the log itself, as
// SQLite would, once it has grown to a few times that size, waiting for a copy under way if
// need be, so the log stays bounded.
//
// Belongs to the sender's connection and is told of its commits on its thread; its end waits
// for a copy under way.
class OutboxCheckpoint
{
public:
    // Pages in the log at which the thread is asked to copy it (SQLite's own default), and at
    // which the sender copies it itself.
    static constexpr int kBackgroundPages = 1000;
    static constexpr int kSenderPages = 4 * kBackgroundPages;
    // Pages in the log at which a closing sender empties it. Each `vantiro send` process
    // opens the outbox afresh and reads the whole log back (SQLite rebuilds its index of
    // it); a send adds about 10 pages. Left to grow to kBackgroundPages, the log made every
    // send read back 500 pages on average, 1-1.5 ms of a 10 ms send, where emptying it at
    // this size costs two syncs every 20 sends.
    static constexpr int kClosingPages = 200;

    OutboxCheckpoint(QString path, int busyTimeoutMs);
    ~OutboxCheckpoint();
    OutboxCheckpoint(const OutboxCheckpoint &) = delete;
    OutboxCheckpoint &operator=(const OutboxCheckpoint &) = delete;

    // Makes this object the one told of every commit on `connection`.
    void attachTo(sqlite3 *connection);
    // Before `connection` closes: ends the thread and, when this sender's commits found the
    // log at kClosingPages or beyond, copies what is left and empties the log. A log that
    // has been copied but not emptied would be read whole, and copied again, by the next
    // process that opens the outbox: each `vantiro send` is one.
    void close(sqlite3 *connection);

private:
    static int committed(void *self, sqlite3 *connection, const char *database, int pages);
    void committed(int pages);
    void copyHere(sqlite3 *connection, const char *database);
    void work();
    void endThread();

    const QString m_path;
    const int m_busyTimeoutMs;
    // The log's length at this sender's last commit; on the sender's thread only.
    int m_lastPages = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_roundDone;
    // Written under m_mutex, which the thread waits on; atomic as well, as the thread
    // sanitizer misses the sender's side of that lock.
    std::atomic<bool> m_asked{false};
    std::atomic<bool> m_ending{false};
    std::atomic<bool> m_copying{false};
    std::thread m_thread;
};
