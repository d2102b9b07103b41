#pragma once

#include <QByteArray>
#include <QtGlobal>

class QFileDevice;

// The bytes of a file, read from the file only as far as they are asked for; a large file's
// lie in memory pages of their own, given back to the system piece by piece once used, so
// that it does not stay in memory beside what is decoded from it. A piece given back reads as
// zeros.
class PageBuffer
{
public:
    // Files from ownPagesFrom bytes on get pages of their own.
    static constexpr qsizetype DefaultOwnPagesFrom = qsizetype(2) << 20;
    explicit PageBuffer(qsizetype ownPagesFrom = DefaultOwnPagesFrom)
        : m_ownPagesFrom(ownPagesFrom)
    {
    }
    ~PageBuffer();
    PageBuffer(const PageBuffer &) = delete;
    PageBuffer &operator=(const PageBuffer &) = delete;

    // Takes file, which stays open while the buffer is used, as the bytes of its size;
    // false when the memory cannot be had.
    bool open(const QFileDevice &file);

    // The bytes, without a copy: valid while the buffer lives; only those up to what fill()
    // was asked for have been read.
    const QByteArray &bytes() const { return m_bytes; }
    // Reads the file up to end, a place in bytes() (or its end when null); false when the
    // file cannot be read. Not for several threads at once.
    bool fill(const void *end = nullptr) const;
    // Reads up to size bytes of the file from begin, a place in bytes(), into into, leaving
    // the buffer's own pages untouched; the number read, short at the file's end, or -1 when
    // the file cannot be read. Safe on several threads at once.
    qsizetype copy(const void *begin, qsizetype size, void *into) const;
    // Gives back the pages that lie wholly inside size bytes from begin.
    void release(const void *begin, qsizetype size) const;

private:
    bool allocate(qsizetype size);

    const qsizetype m_ownPagesFrom;
    uchar *m_pages = nullptr;
    qsizetype m_capacity = 0;
    bool m_ownPages = false; // pages of its own, which can be given back; else heap memory
    QByteArray m_bytes;
    mutable qsizetype m_filled = 0;
    int m_handle = -1; // read by place, from any thread
};
