#include "outbox/OutboxCheckpoint.h"

#include <sqlite3.h>

#include <utility>

namespace {

// How long a closing sender waits for readers before it leaves the log unemptied.
constexpr int kCloseWaitMs = 200;

} // namespace

OutboxCheckpoint::OutboxCheckpoint(QString path, int busyTimeoutMs)
    : m_path(std::move(path))
    , m_busyTimeoutMs(busyTimeoutMs)
{
}

OutboxCheckpoint::~OutboxCheckpoint()
{
    endThread();
}

void OutboxCheckpoint::endThread()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void OutboxCheckpoint::close(sqlite3 *connection)
{
    endThread();
    if (m_lastPages < kClosingPages)
        return;
    // Emptying the log waits for other processes' readers to leave it; a sender that is
    // closing waits a moment only, and leaves the log as it is if they stay.
    sqlite3_busy_timeout(connection, kCloseWaitMs);
    sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void OutboxCheckpoint::attachTo(sqlite3 *connection)
{
    sqlite3_wal_hook(connection, &OutboxCheckpoint::committed, this);
}

int OutboxCheckpoint::committed(void *self, sqlite3 *connection, const char *database, int pages)
{
    auto *checkpoint = static_cast<OutboxCheckpoint *>(self);
    checkpoint->m_lastPages = pages;
    if (pages >= kSenderPages)
        checkpoint->copyHere(connection, database);
    else
        checkpoint->committed(pages);
    return SQLITE_OK;
}

void OutboxCheckpoint::copyHere(sqlite3 *connection, const char *database)
{
    // A copy refuses at once, busy timeout or not, while another connection copies: the
    // thread's round under way is waited for, and the thread begins none while this copy
    // runs. FULL then waits (up to the busy timeout) for this process's readers and copies
    // the rest.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_roundDone.wait(lock, [this] { return !m_copying; });
    sqlite3_wal_checkpoint_v2(connection, database, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
}

void OutboxCheckpoint::committed(int pages)
{
    if (pages < kBackgroundPages)
        return;
    {
        // Asked already: the thread has not yet begun its next round, which will take this
        // commit too.
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_asked)
            return;
        m_asked = true;
    }
    if (!m_thread.joinable())
        m_thread = std::thread(&OutboxCheckpoint::work, this);
    m_wake.notify_one();
}

void OutboxCheckpoint::work()
{
    sqlite3 *connection = nullptr;
    const QByteArray path = m_path.toUtf8();
    if (sqlite3_open_v2(path.constData(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(connection, m_busyTimeoutMs);
        // Closing must not copy the log once more, in the foreground of whoever waits.
        sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A new connection finds the log only when it first reads.
        sqlite3_exec(connection, "PRAGMA journal_mode", nullptr, nullptr, nullptr);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_asked || m_ending; });
            if (m_ending)
                break;
            m_asked = false;
            m_copying = true;
            lock.unlock();
            // PASSIVE: the sender goes on writing meanwhile; what it adds is copied on the
            // next round, which its commit asks for.
            sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
            m_copying = false;
            m_roundDone.notify_all();
        }
    }
    sqlite3_close(connection);
}
