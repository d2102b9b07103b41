/*
 * Counts the bytes granted to decodes under one mutex. reserve() blocks until a request fits, and
 * the Reservation it returns gives its bytes back when destroyed or assigned over, waking the
 * waiters. A Reservation keeps a bare pointer, so its budget must outlive it.
 */
#include "editor/photo/DecodeBudget.h"

#include <utility>

DecodeBudget::DecodeBudget(qint64 limit)
    : m_limit(limit)
{
}

DecodeBudget &DecodeBudget::shared()
{
    static DecodeBudget budget(SharedLimitBytes);
    return budget;
}

DecodeBudget::Reservation DecodeBudget::reserve(qint64 bytes)
{
    // Checked before waiting, because the wait's condition could never hold for such a request and
    // the thread would block for good.
    if (bytes > m_limit)
        return Reservation();
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [&] { return m_inUse + bytes <= m_limit; });
    m_inUse += bytes;
    return Reservation(this, bytes);
}

qint64 DecodeBudget::inUse() const
{
    const std::lock_guard lock(m_mutex);
    return m_inUse;
}

void DecodeBudget::giveBack(qint64 bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        m_inUse -= bytes;
    }
    // Wakes every waiter, since they ask for different amounts and the freed bytes may suit only
    // some.
    m_released.notify_all();
}

DecodeBudget::Reservation::Reservation(DecodeBudget *budget, qint64 bytes)
    : m_budget(budget)
    , m_bytes(bytes)
{
}

DecodeBudget::Reservation::Reservation(Reservation &&other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr))
    , m_bytes(other.m_bytes)
{
}

DecodeBudget::Reservation &DecodeBudget::Reservation::operator=(Reservation &&other) noexcept
{
    if (this != &other) {
        release();
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = other.m_bytes;
    }
    return *this;
}

DecodeBudget::Reservation::~Reservation()
{
    release();
}

void DecodeBudget::Reservation::release()
{
    if (m_budget)
        std::exchange(m_budget, nullptr)->giveBack(m_bytes);
}
