#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

// The memory that decoding pictures may take at once, shared by every decode of the process:
// a decode reserves what it will need before it allocates anything and waits while others
// hold too much of it, so pictures converted on several threads together stay within the
// limit one picture has.
class DecodeBudget
{
public:
    // The limit of shared(): a picture whose decoding needs more is refused before anything
    // is decoded.
    static constexpr qint64 SharedLimitBytes = qint64(128) << 20;

    explicit DecodeBudget(qint64 limit);

    // The budget of every picture decoded by this process.
    static DecodeBudget &shared();

    // What one decode holds; given back when it ends.
    class Reservation
    {
    public:
        Reservation() = default;
        Reservation(Reservation &&other) noexcept;
        Reservation &operator=(Reservation &&other) noexcept;
        ~Reservation();

        // False when the decode needs more than the whole budget and must not start.
        bool granted() const { return m_budget != nullptr; }

    private:
        friend class DecodeBudget;
        Reservation(DecodeBudget *budget, qint64 bytes);
        void release();

        DecodeBudget *m_budget = nullptr;
        qint64 m_bytes = 0;
    };

    // Reserves bytes, waiting until the other decodes leave room; a reservation that is not
    // granted, at once, when bytes exceed the limit itself.
    Reservation reserve(qint64 bytes);
    qint64 limit() const { return m_limit; }
    // What the decodes running now hold.
    qint64 inUse() const;

private:
    void giveBack(qint64 bytes);

    const qint64 m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    qint64 m_inUse = 0;
};
